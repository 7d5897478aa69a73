/*
 * Checks and normalises device-information values, loads the product catalogue from an INI file
 * and derives the host name through a script. Catalogue values, brands and type ids all pass
 * through NormalizeDeviceInfoValue, so they obey the same rules as a value entered elsewhere
 * through it. A bad brand or type is logged and skipped while the rest of the catalogue still
 * loads. Host name labels and device names are left to DeviceInfoWrapper.
 */
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <array>

#include "Helper.h"
#include "systeminfo/DeviceInfoWrapper.h"
#include "logging/Logger.h"

namespace korvane::tools::prod {

namespace {

constexpr std::size_t kMaxValueLength = 64;
constexpr int kDeriveTimeoutMs = 10000;
const std::string kHostnameScript = "kvn_sys_set_hostname.sh";
const std::array<const char*, 10> kReservedKeys = {"serial_number", "brand",    "device_type",     "device_name",
                                                   "production_date", "product_name", "usb_pid", "hostname",
                                                   "hostname_source", "model"};

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool allDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Device-type order: all-digit ids first by length then bytes, the others bytewise.
bool typeOrder(const DeviceTypeEntry& a, const DeviceTypeEntry& b) {
    // Gives 9, 10, abc: the shorter number comes first, and comparing lengths instead of
    // converting means a long id cannot overflow.
    const bool da = allDigits(a.id), db = allDigits(b.id);
    if (da != db) return da;
    if (da && a.id.size() != b.id.size()) return a.id.size() < b.id.size();
    return a.id < b.id;
}

// A catalogue value: missing is empty, a single text is normalised, anything else fails.
bool readCatalogueValue(QSettings& settings, const char* key, std::string& value, std::string& reason) {
    const QVariant raw = settings.value(key);
    if (!raw.isValid()) return true;
    // QSettings turns an unquoted value with commas into a string list, so "a, b" is refused here.
    if (raw.type() != QVariant::String) {
        reason = std::string(key) + " is not a single value";
        return false;
    }
    const NormalizedValue normalized = Helper::NormalizeDeviceInfoValue(raw.toString().toStdString());
    if (!normalized.error.empty()) {
        reason = std::string(key) + ": " + normalized.error;
        return false;
    }
    value = normalized.value;
    return true;
}

void readBrands(QSettings& settings, const std::string& path, ProductCatalogue& catalogue) {
    const QVariant known = settings.value("brands/known");
    // A comma-separated entry arrives as a list; joining it with blanks lets commas and whitespace
    // both separate brands.
    const QString text = known.type() == QVariant::StringList ? known.toStringList().join(' ') : known.toString();
    for (const QString& part : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)) {
        const NormalizedValue brand = Helper::NormalizeDeviceInfoValue(part.toStdString());
        if (!brand.error.empty()) {
            logging::Logger::instance().warning(path + ": brand '" + part.toStdString() + "' skipped (" + brand.error + ")");
        } else if (std::find(catalogue.brands.begin(), catalogue.brands.end(), brand.value) == catalogue.brands.end()) {
            catalogue.brands.push_back(brand.value);
        }
    }
}

void readType(QSettings& settings, const std::string& path, const QString& group, ProductCatalogue& catalogue) {
    // 5 is the length of "type_", so group "type_12" has the id "12".
    const std::string id = group.mid(5).toStdString();
    const NormalizedValue normalized = Helper::NormalizeDeviceInfoValue(id);
    std::string reason;
    // The id must already be in normal form, because FindDeviceType compares it byte by byte. "a
    // b" would become "a-b" and is therefore skipped, as is an empty id.
    if (!normalized.error.empty() || normalized.value.empty() || normalized.value != id) {
        reason = normalized.error.empty() ? "invalid type id" : normalized.error;
    } else {
        DeviceTypeEntry entry{id, "", ""};
        settings.beginGroup(group);
        // The first failing value stops the chain, so reason names that one.
        const bool ok = readCatalogueValue(settings, "product_name", entry.product_name, reason) &&
                        readCatalogueValue(settings, "model", entry.model, reason);
        // Must run on failure too, or the next type would be looked up inside this group.
        settings.endGroup();
        if (ok) {
            catalogue.types.push_back(entry);
            return;
        }
    }
    logging::Logger::instance().warning(path + ": " + group.toStdString() + " skipped (" + reason + ")");
}

}  // namespace

// Trims blanks and tabs at both ends and turns each inner run of them into one '-': " Foo  Bar "
// becomes "Foo-Bar". A refused value comes back empty with the error text set.
NormalizedValue Helper::NormalizeDeviceInfoValue(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    // Blank input is no error: value and error are both empty, meaning "not set". Callers that
    // need a value must test for that themselves, as readType does.
    if (first == last) return {};
    std::string value;
    bool alnum = false;
    for (std::size_t i = first; i < last; ++i) {
        const char c = text[i];
        // char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative and be
        // refused as control characters.
        const auto byte = static_cast<unsigned char>(c);
        if (isBlank(c)) {
            // Only the first blank of a run adds a dash. The trimmed text starts with a non-blank,
            // so i - 1 never falls below first.
            if (!isBlank(text[i - 1])) value += '-';
        } else if (byte < 0x20 || byte == 0x7F) {
            return {"", "control characters are not allowed"};
        } else if (std::string(",;#=\"\\/|").find(c) != std::string::npos) {
            return {"", std::string("character '") + c + "' is not allowed"};
        } else {
            value += c;
            alnum = alnum || isAsciiAlnum(c);
        }
    }
    if (!alnum) return {"", "needs at least one letter or digit"};
    // Measured after trimming and joining, so a longer input with many blanks can still fit.
    if (value.size() > kMaxValueLength) return {"", "longer than 64 characters"};
    return {value, ""};
}

// Nothing is trimmed or replaced here: a single blank or dash makes the serial invalid.
bool Helper::IsValidSerialNumber(const std::string& text) {
    return !text.empty() && text.size() <= kMaxValueLength && std::all_of(text.begin(), text.end(), isAsciiAlnum);
}

bool Helper::IsValidDeviceInfoKey(const std::string& key) {
    // The first character must be a lower-case letter: "usb_pid" passes, "_pid" and "9a" do not.
    if (key.empty() || key.size() > kMaxValueLength || key[0] < 'a' || key[0] > 'z') return false;
    return std::all_of(key.begin(), key.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool Helper::IsReservedDeviceInfoKey(const std::string& key) {
    return std::any_of(kReservedKeys.begin(), kReservedKeys.end(), [&](const char* reserved) { return key == reserved; });
}

bool Helper::IsValidHostnameLabel(const std::string& label) { return DeviceInfoWrapper::isCanonicalDnsLabel(label); }

std::string Helper::ComposeDeviceName(const std::string& productName, const std::string& model) {
    return DeviceInfoWrapper::composeDeviceName(productName, model);
}

bool Helper::RemoveIniKey(const std::string& path, const std::string& key) {
    return DeviceInfoWrapper(path).SetOrRemoveValue(key, "");
}

ProductCatalogue Helper::ReadProductCatalogue(const std::string& path) {
    ProductCatalogue catalogue;
    // A missing or unreadable file gives an empty catalogue without a log line; only a file that
    // QSettings cannot read properly is warned about.
    if (!QFileInfo(QString::fromStdString(path)).isReadable()) return catalogue;
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        logging::Logger::instance().warning(path + ": unreadable product catalogue");
        return catalogue;
    }
    for (const QString& group : settings.childGroups()) {
        if (group == "brands") readBrands(settings, path, catalogue);
        else if (group.startsWith("type_")) readType(settings, path, group, catalogue);
    }
    // Group names in text order would put type_10 before type_9.
    std::sort(catalogue.types.begin(), catalogue.types.end(), typeOrder);
    return catalogue;
}

std::optional<DeviceTypeEntry> Helper::FindDeviceType(const std::vector<DeviceTypeEntry>& types, const std::string& id) {
    const auto it = std::find_if(types.begin(), types.end(), [&](const DeviceTypeEntry& entry) { return entry.id == id; });
    if (it == types.end()) return std::nullopt;
    // Returns a copy, which stays valid after the catalogue is gone.
    return *it;
}

std::optional<std::string> Helper::DeriveHostname(const std::string& deviceInfoPath) {
    auto& log = logging::Logger::instance();
    const auto script = FindProgram(kHostnameScript);
    if (!script) {
        log.error(kHostnameScript + " not found");
        return std::nullopt;
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The script learns the file to read from this variable; the rest of the environment is
    // inherited.
    environment.insert("KVN_DEVICE_INFO_FILE", QString::fromStdString(deviceInfoPath));
    process.setProcessEnvironment(environment);
    process.start(QString::fromStdString(*script), {"--derive"});
    if (process.waitForFinished(kDeriveTimeoutMs) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0) {
        QByteArray printed = process.readAllStandardOutput();
        const int nul = printed.indexOf('\0');
        if (nul >= 0) printed.truncate(nul);
        const std::string label = Trim(QString::fromUtf8(printed).toStdString());
        // Even after exit code 0 the printed text must be a valid label, so a stray message never
        // becomes the host name.
        if (IsValidHostnameLabel(label)) return label;
        log.error(*script + " --derive returned no valid label: '" + label + "'");
        return std::nullopt;
    }
    // Reached when the script did not start, overran, crashed or returned a non-zero code. kill()
    // matters only for the overrun and does nothing to a script that has already ended.
    process.kill();
    process.waitForFinished();
    log.error(*script + " --derive failed: " + process.readAllStandardError().toStdString());
    return std::nullopt;
}

}  // namespace korvane::tools::prod
