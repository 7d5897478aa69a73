#pragma once

#include <memory>
#include <string_view>

struct pg_result;  // libpq's PGresult

namespace korvane::orm {

// The rows of a statement read in libpq's text form: each value as the server wrote it, without
// a QVariant per column. A null value reads as the empty text. The texts live as long as the
// rows; copies share them.
class TextRows {
public:
    TextRows() = default;
    explicit TextRows(pg_result* result);  // takes the result over

    int size() const;
    int columns() const;
    std::string_view value(int row, int column) const;

private:
    std::shared_ptr<pg_result> result;
};

}  // namespace korvane::orm
