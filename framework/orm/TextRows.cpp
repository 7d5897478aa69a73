/*
 * Shares one libpq result among copies, the last of which clears it; a default-constructed object
 * reports zero rows and columns.
 */
#include "orm/TextRows.h"

#include <libpq-fe.h>

namespace korvane::orm {

TextRows::TextRows(pg_result* taken) : result(taken, PQclear) {}

int TextRows::size() const { return result ? PQntuples(result.get()) : 0; }

int TextRows::columns() const { return result ? PQnfields(result.get()) : 0; }

std::string_view TextRows::value(int row, int column) const {
    return {PQgetvalue(result.get(), row, column), static_cast<std::size_t>(PQgetlength(result.get(), row, column))};
}

}  // namespace korvane::orm
