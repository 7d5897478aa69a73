/*
 * Lists, searches, pages and exports the audit trail, and switches it on. A filter call fetches
 * the matching ids into entryIds; loadCurrentPage then reads the entries of one page and turns
 * them into rows, and the export reads all listed ids again. The settings reply decides whether
 * the trail is on; if it is missing at start, a probe keeps asking, and the first answer also
 * triggers the entry for the start of the interface. Read failures reach the screen through
 * listFault and the read fault text.
 */
#include "frontend/core/features/audit_trail/AuditTrailController.h"

#include "frontend/core/services/RefusalReason.h"

#include "backend/clients/IApplicationSettingsServiceClient.h"
#include "datastructures/AuditDescriptionValues.h"
#include "datastructures/ShortenedTexts.h"
#include "frontend/clients/AuditTrailManagementServiceClient.h"
#include "frontend/core/features/audit_trail/AuditTrailTexts.h"
#include "frontend/core/features/user_management/UserMangementController.h"
#include "constants/TimeFormats.h"
#include "frontend/core/services/AnswerProbe.h"
#include "frontend/core/services/IDateTimeText.h"
#include "frontend/core/services/RefusalReason.h"
#include "frontend/core/services/StoredTime.h"
#include "logging/Logger.h"
#include "utils/DateTimeUtils.h"
#include "utils/grpc/MessageLimits.h"

#include <QDateTime>

#include <set>

namespace at = proto::korvane::ds::audittrail;
namespace common = proto::korvane::ds::common;
namespace texts = korvane::frontend::audit_trail;
using korvane::logging::Logger;

namespace {

const QString kDayFormat = QStringLiteral("d.M.yyyy");
// The offset is literal text and not computed, so a time has to be in UTC before it is formatted
// with this.
const QString kRangeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss+0000");

// The entries of a report, within half of the largest message, so that the report's request holds
// them with its texts and the translated forms of the PDF.
constexpr std::size_t kReportEntriesBytes = korvane::utils::grpc::MAX_MESSAGE_BYTES / 2;

// What the table and the details page show of one text: a longer one is shortened with its marker,
// so that laying it out never holds the screen and the marker stays in sight.
constexpr std::size_t kShownTextBytes = 1024;

// The first check saves the conversion for short texts: a UTF-16 unit takes at most 3 bytes in
// UTF-8, so 256 units need at most 768 bytes and always fit. Longer ones are measured in real
// bytes.
QString shownPart(const QString& text) {
    if (text.size() <= static_cast<int>(kShownTextBytes) / 4) return text;
    const QByteArray utf8 = text.toUtf8();
    if (static_cast<std::size_t>(utf8.size()) <= kShownTextBytes) return text;
    return QString::fromStdString(korvane::datastructures::shortenedText(utf8.toStdString(), kShownTextBytes));
}

// Reads the day as local time at the given offset and returns that moment in UTC. With an offset
// of 7200 seconds, 00:00:00 becomes 22:00:00 of the day before. A day that cannot be parsed gives
// an empty text.
QString rangeText(const QString& day, const QTime& time, int offsetSeconds) {
    const QDate date = QDate::fromString(day, kDayFormat);
    if (!date.isValid()) return {};
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds).toString(kRangeFormat);
}

}  // namespace

// The client is copied into the base class first and moved into the member afterwards; base
// classes are initialised before members, so the move cannot empty it too early.
AuditTrailController::AuditTrailController(QObject* parent, korvane::frontend::IDateTimeText* dateTimeText,
                                           std::shared_ptr<IAuditTrailManagementServiceClient> auditTrailClient,
                                           UserMangementController* userManagementController,
                                           std::shared_ptr<korvane::clients::IApplicationSettingsServiceClient> settingsClient)
    : BaseController(QStringLiteral("AuditTrailController"), parent, auditTrailClient),
      resultsModel(std::make_shared<AuditTrailListModel>()),
      client(std::move(auditTrailClient)),
      settings(std::move(settingsClient)),
      userManagement(userManagementController),
      dateTime(dateTimeText),
      startedAt(korvane::utils::getCurrentTimeString(korvane::constants::TIMESTAMP_FORMAT)) {
    // This may already send the start entry through logDeviceStarted, so the members it reads,
    // startedAt among them, have to be set by now.
    fetchBackendData(false);
}

// Returns whether the settings were read. Without an answer the enabled state stays as it was, and
// the probe is started only as long as no answer has ever come.
bool AuditTrailController::fetchBackendData(bool) {
    proto::korvane::ds::appsettings::AuditTrailSettingsResponse reply;
    const bool ok = settings && settings->GetAuditTrailSettings(&reply);
    if (!ok) {
        // Not known yet: asked again off the GUI thread until the backend answers.
        if (settings && !settingsAnswered) askSettingsAgainLater();
        return false;
    }
    // A missing record is the default: off.
    setEnabled(reply.has_audittrailsettings() && reply.audittrailsettings().audit_trail_activated());
    // Later fetches update the state but must not log the start again. The flag is set first, so
    // it holds whatever logDeviceStarted does.
    if (!settingsAnswered) {
        settingsAnswered = true;
        logDeviceStarted();
    }
    return true;
}

void AuditTrailController::askSettingsAgainLater() {
    // Made once and reused by later starts.
    if (!settingsProbe) {
        settingsProbe = new korvane::frontend::AnswerProbe(
            this, kSettingsRetryMs,
            [settings = settings] {
                proto::korvane::ds::appsettings::AuditTrailSettingsResponse reply;
                return settings->GetAuditTrailSettings(&reply);
            },
            [this] { fetchBackendData(false); });
    }
    settingsProbe->start();
}

// The start of the interface, at the time it started, once the backend tells whether the trail is on.
void AuditTrailController::logDeviceStarted() {
    common::ItemVersionUuidPair user;
    if (!userManagement || !auditTrailClient() || !userManagement->loggedInUserUuidPair(user)) return;
    at::AuditTrail entry =
        auditEntry(user, common::ItemVersionUuidPair(), at::kDeviceStarted, texts::kDeviceStartedItem, {});
    // Replaces the entry's time, because the backend's first answer can come well after the start.
    entry.set_ts_at(startedAt);
    auditTrailClient()->SendAuditTrail(entry);
}

// Passes the state on to user management as well, so that both agree; change it through here and
// not through m_enabled.
void AuditTrailController::setEnabled(bool enabled) {
    m_enabled = enabled;
    emit enabledChanged();
    if (userManagement) userManagement->setAuditTrailEnabled(enabled);
}

void AuditTrailController::setPageNumber(int page) {
    m_pageNumber = page;
    emit pageNumberChanged();
}

// Without a date-time helper the filter days count as UTC days.
int AuditTrailController::offsetSeconds() const { return dateTime ? dateTime->offsetInSecsFromUTC() : 0; }

QString AuditTrailController::rangeStart(const QString& day, int offset) { return rangeText(day, QTime(0, 0), offset); }

// The end is inclusive to the last whole second, so entries of the end day stay in the range.
QString AuditTrailController::rangeEnd(const QString& day, int offset) { return rangeText(day, QTime(23, 59, 59), offset); }

// Builds the list anew in three steps: ids for the period and sort order, the optional text
// search, then the first page. The options are kept in lastFilter because the export names the
// sort, period and search text it was made with.
void AuditTrailController::filterListByDate(const QVariantMap& options) {
    Logger::instance().information("void AuditTrailController::filterListByDate(const QVariantMap&)");
    lastFilter = options;
    at::AuditTrailFilters filters;
    filters.set_datafrom(rangeStart(options.value("startDate").toString(), offsetSeconds()).toStdString());
    filters.set_datato(rangeEnd(options.value("endDate").toString(), offsetSeconds()).toStdString());
    filters.set_ascsort(options.value("ascSort").toBool());
    filters.set_sortbyid(options.value("sortId").toBool());
    filters.set_sortbydate(options.value("sortDate").toBool());
    filters.set_sortbyitem(options.value("sortItem").toBool());
    filters.set_sortbyevent(options.value("sortEvent").toBool());
    filters.set_sortbycomment(options.value("sortComment").toBool());
    filters.set_sortbyuser(options.value("sortUser").toBool());
    // Has to be cleared before the lookups, since listedIds only ever sets it.
    listFault.clear();
    // This first lookup carries no search text, because translated matches can be found only among
    // all entries of the period.
    entryIds = listedIds(filters);
    const QString search = options.value("searchText").toString();
    if (!search.isEmpty()) {
        // The backend matches the stored (English) texts; the screen shows them in its language,
        // so an entry matches when either holds the search text.
        filters.set_searchtext(search.toStdString());
        const std::vector<std::string> stored = listedIds(filters);
        // A set makes each membership test below cheap, while the loop over entryIds keeps the
        // sorted order.
        const std::set<std::string> storedMatches(stored.begin(), stored.end());
        std::vector<std::string> matches;
        for (const std::string& uuid : entryIds) {
            at::AuditTrail entry;
            // The order saves calls: an entry already matched by the backend is not read, and only
            // the others cost a request each.
            if (storedMatches.count(uuid) || (readEntry(uuid, entry) && shownRowContains(entry, search)))
                matches.push_back(uuid);
        }
        entryIds = std::move(matches);
    }
    setPageNumber(1);
    const int count = static_cast<int>(entryIds.size());
    // Rounds up: at 10 rows a page, 21 entries give 2 full pages plus 1. An empty list gives 0
    // pages while the page number is 1, and both page buttons then do nothing.
    m_maxPageNumber = count / kResultsPerPage + (count % kResultsPerPage ? 1 : 0);
    emit maxPageNumberChanged();
    loadCurrentPage();
}

// Returns the ids in the reverse of the reply's order. On failure it returns none and leaves the
// reason in listFault, which is how loadCurrentPage tells a failed read from an empty result.
std::vector<std::string> AuditTrailController::listedIds(const at::AuditTrailFilters& filters) {
    at::UniqueAuditTrailListResponse reply;
    const bool answered = client && client->GetFilterAuditTrails(filters, &reply);
    if (!answered || !reply.status().successfull()) {
        listFault = tr("T_The_audit_trail_could_not_be_read_VAR1_", "The audit trail could not be read: %1")
                        .arg(korvane::frontend::readRefusalReason(reply.status(), answered));
        return {};
    }
    std::vector<std::string> ids;
    ids.reserve(static_cast<size_t>(reply.uniqueaudittrail_size()));
    // The index is signed on purpose: it starts at -1 for an empty reply and ends the loop by
    // passing below 0.
    for (int i = reply.uniqueaudittrail_size() - 1; i >= 0; --i) ids.push_back(reply.uniqueaudittrail(i).uuid());
    return ids;
}

// Builds the same row the table would show, so the search sees translated, localised and shortened
// texts exactly as displayed.
bool AuditTrailController::shownRowContains(const at::AuditTrail& entry, const QString& search) const {
    const auto row = adapterFor(entry);
    for (const QString& column : {row->id(), row->date(), row->user(), row->item(), row->eventLog(), row->details(),
                                  row->comment()}) {
        // A mark kept on one line reads with its plain spaces.
        if (QString(column).replace(QChar(0x00A0), QLatin1Char(' ')).contains(search, Qt::CaseInsensitive)) return true;
    }
    return false;
}

// The reply's status alone decides. On false, entry is left as the caller passed it.
bool AuditTrailController::readEntry(const std::string& uuid, at::AuditTrail& entry) const {
    if (!client) return false;
    common::UniqueID id;
    id.set_uuid(uuid);
    at::AuditTrailResponse reply;
    client->GetASpecificAuditTrail(id, &reply);
    if (!reply.status().successfull()) return false;
    entry = reply.audittrail();
    return true;
}

// Falls back step by step: "-" for no time, the helper's conversion if there is one, the system's
// time zone otherwise, and the stored text itself when it cannot be parsed.
QString AuditTrailController::localTime(const std::string& tsAt) const {
    if (tsAt.empty()) return QStringLiteral("-");
    const QString stored = QString::fromStdString(tsAt);
    if (dateTime) return dateTime->isoDateTimeToLocalTime(stored, true, false);
    const QDateTime time = korvane::frontend::storedTimeInstant(stored);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : stored;
}

// Prepares two forms of the details: detailsModel with one name and value per pair for the details
// page, and one joined line for the table. Texts are translated before they are shortened, so the
// limit applies to what is shown.
std::shared_ptr<AuditTrailAdapter> AuditTrailController::adapterFor(const at::AuditTrail& entry) const {
    AuditTrailAdapter::Fields fields;
    fields.id = QString::fromStdString(entry.log_id());
    fields.date = localTime(entry.ts_at());
    fields.user = texts::shownUserInRow(entry);
    fields.item = shownPart(texts::shownText(entry.item()));
    fields.eventLog = texts::shownEvent(entry);
    fields.opensDetails = texts::opensDetails(entry);
    fields.comment = shownPart(QString::fromStdString(entry.comments()));
    const auto& pairs = entry.detailslist().detailskeyvaluelist();
    if (entry.event() == at::kSoftwareUpdate) {
        QString status, before, after;
        for (const auto& pair : pairs) {
            const QString value =
                pair.value().empty() ? QStringLiteral("-") : shownPart(texts::shownDetailValue(pair.key(), pair.value()));
            fields.detailsModel.append(QVariantMap{{"name", shownPart(texts::shownText(pair.key()))}, {"value", value}});
            // Compares the stored key and not its translation, so this works in every language.
            if (pair.key() == "Status") status = value;
            else if (pair.key() == "Version Before") before = value;
            else if (pair.key() == "Version After") after = value;
        }
        // A status "Done" with versions 1.2 and 1.3 reads "Done (1.2 -> 1.3)". All three go in
        // through one arg() call, so a percent sign followed by a digit in a value is not taken
        // for a placeholder.
        fields.details = QStringLiteral("%1 (%2 -> %3)").arg(status, before, after);
    } else {
        // The pairs are shown in the reverse of their stored order, in the model and in the line
        // alike.
        for (int i = pairs.size() - 1; i >= 0; --i) {
            const QString value = shownPart(texts::shownDetailValue(pairs[i].key(), pairs[i].value()));
            fields.detailsModel.append(QVariantMap{{"name", shownPart(texts::shownText(pairs[i].key()))}, {"value", value}});
            // Left out of the line only; the pair is already in detailsModel and stays visible on
            // the details page.
            if (korvane::datastructures::leftOutOfAuditDescription(pairs[i].value())) continue;
            // Asks whether the line has text rather than whether i is the first index, so skipped
            // pairs leave no stray comma.
            if (!fields.details.isEmpty()) fields.details += QStringLiteral(", ");
            fields.details += texts::describedValue(pairs[i].key(), texts::shownText(pairs[i].key()), value);
        }
    }
    // Each part is within the limit by now, but several joined ones can exceed it again.
    fields.details = shownPart(fields.details);
    return std::make_shared<AuditTrailAdapter>(std::move(fields));
}

void AuditTrailController::loadCurrentPage() {
    // Pages count from 1: at 10 rows a page, page 3 starts at index 20, and with 21 entries end is
    // 21, giving one row. The max() calls keep a page number below 1 from turning into a huge
    // unsigned value.
    const size_t first = static_cast<size_t>(kResultsPerPage) * static_cast<size_t>(std::max(m_pageNumber - 1, 0));
    const size_t end = std::min(static_cast<size_t>(kResultsPerPage) * static_cast<size_t>(std::max(m_pageNumber, 0)),
                                entryIds.size());
    std::vector<std::shared_ptr<AuditTrailAdapter>> rows;
    for (size_t i = first; i < end; ++i) {
        at::AuditTrail entry;
        if (readEntry(entryIds[i], entry)) rows.push_back(adapterFor(entry));
    }
    // Unreadable entries are skipped above, so fewer rows than indexes means a gap. The min()
    // keeps the subtraction from wrapping when the page lies past the end of the list.
    const bool whole = rows.size() == end - std::min(first, end);
    resultsModel->setRows(std::move(rows));
    // A failed list read takes precedence over gaps in the page; when neither applies, the empty
    // listFault clears an earlier message.
    setReadFault(!listFault.isEmpty() || whole
                     ? listFault
                     : tr("T_Some_entries_of_this_page_could_not_be_read_", "Some entries of this page could not be read."));
    emit newListModelDataChanged();
}

void AuditTrailController::setReadFault(const QString& fault) {
    if (fault == m_readFault) return;
    m_readFault = fault;
    emit readFaultChanged();
}

void AuditTrailController::goToPreviousPage() {
    if (m_pageNumber <= 1) return;
    setPageNumber(m_pageNumber - 1);
    loadCurrentPage();
}

void AuditTrailController::goToNextPage() {
    if (m_pageNumber >= m_maxPageNumber) return;
    setPageNumber(m_pageNumber + 1);
    loadCurrentPage();
}

// Reads the current record first and changes only the flag and the user, so the other settings go
// back as they came. The result holds a translated message and the status for the screen.
QVariantMap AuditTrailController::activateAuditTrailSettings() {
    Logger::instance().information("QVariantMap AuditTrailController::activateAuditTrailSettings()");
    proto::korvane::ds::appsettings::AuditTrailSettingsResponse reply;
    if (settings) settings->GetAuditTrailSettings(&reply);
    proto::korvane::ds::appsettings::AuditTrailSettings update = reply.audittrailsettings();
    update.set_audit_trail_activated(true);
    if (userManagement)
        update.mutable_header()->set_createdbyuseruuid(userManagement->currentUserUuid().toStdString());
    proto::korvane::ds::status::RequestStatus status;
    const bool sent = settings && settings->UpdateAuditTrailSettings(update, &status);
    // Both have to hold: the request was delivered and the backend accepted it. Without a settings
    // client sent is false.
    if (sent && status.successfull()) {
        // Active first, so that the entry names the administrator who switched it on.
        setEnabled(true);
        common::ItemVersionUuidPair user;
        if (userManagement) userManagement->currentUserUuidPair(user);
        logAuditTrail(user, common::ItemVersionUuidPair(), at::kAuditTrail, texts::kActivationItem, {});
        return {{"message", tr("T_AuditTrail_Activated_Successfully_", "AuditTrail Activated Successfully!")},
                {"status", true}};
    }
    return {{"message", tr("T_AuditTrail_Activation_Failed_", "AuditTrail Activation Failed!")}, {"status", false}};
}

// Collects the entries of all pages in list order, together with a heading that describes the last
// filter. Before any filter call lastFilter is empty, so the sort, period and search text read
// "-".
at::AuditTrailListResponse AuditTrailController::auditTrailListForExport() const {
    at::AuditTrailListResponse list;
    const auto flag = [this](const char* key) { return lastFilter.value(key).toBool(); };
    // The first flag set in this order names the sort, should several be set.
    const QString sort = flag("sortId")        ? tr("T_ID", "ID")
                         : flag("sortDate")    ? tr("T_Date", "Date")
                         : flag("sortItem")    ? tr("T_Item", "Item")
                         : flag("sortEvent")   ? tr("T_Event", "Event")
                         : flag("sortComment") ? tr("T_Comment", "Comment")
                         : flag("sortUser")    ? tr("T_User", "User")
                                               : QStringLiteral("-");
    list.set_used_sort(sort.toStdString());
    const QString start = lastFilter.value("startDate").toString();
    const QString end = lastFilter.value("endDate").toString();
    // A period is named only when both ends were given.
    list.set_date_interval(!start.isEmpty() && !end.isEmpty() ? (start + " - " + end).toStdString() : "-");
    const QString search = lastFilter.value("searchText").toString();
    list.set_text_search(search.isEmpty() ? "-" : search.toStdString());
    if (userManagement) list.set_user_name(userManagement->currentUser().toStdString());
    for (const std::string& uuid : entryIds) {
        at::AuditTrail entry;
        if (readEntry(uuid, entry)) *list.add_audittrail() = entry;
    }
    // Shortens the texts in place if needed. If even that is not enough, the list is still
    // returned and the log says so.
    if (!korvane::datastructures::fitTextsWithin(list, kReportEntriesBytes))
        korvane::logging::logWarning() << "AuditTrailController: the report's entries exceed " << kReportEntriesBytes
                                       << " bytes even shortened";
    return list;
}
