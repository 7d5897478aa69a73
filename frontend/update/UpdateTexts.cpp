/*
 * Builds the English update texts and turns them back into the installed language for display.
 * Texts travel in English, so the display side has to recognise them: a table of patterns, built
 * once from the English forms, finds the text and captures its details. A captured detail goes
 * through the same lookup, which translates a reason nested in a frame.
 */
#include "frontend/update/UpdateTexts.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace korvane {

namespace {

namespace t = update_texts;

// A text missing from this table is shown in English. The order counts, since the first matching
// pattern wins.
constexpr const UpdateText* kTexts[] = {
    &t::IMAGE_HAS_ERROR,      &t::IMAGE_NOT_AVAILABLE,      &t::ARCHIVE_MALFORMED,    &t::UNEXPECTED_MEMBER,
    &t::MEMBER_NOT_REGULAR,   &t::MEMBER_TWICE,             &t::SIGNATURE_MISSING,    &t::SIGNING_KEY_MISSING,
    &t::SIGNATURE_MISMATCH,   &t::NO_HASHES,                &t::NOT_FILESYSTEM_CPIO,  &t::NO_IMAGE_SIZE,
    &t::IMAGE_NOT_OPENED,     &t::SIZE_MISMATCH,            &t::HASHES_MISMATCH,      &t::PACKAGE_NOT_VALID,
    &t::PACKAGE_NOT_PREPARED, &t::SESSION_INIT_EXCEPTION,   &t::MANAGER_PACKAGE_NOT_FOUND,
    &t::SESSION_NOT_STARTED,  &t::ALREADY_IN_PROGRESS,      &t::REBOOT_NEEDED,        &t::ENGINE_ABORTED,
    &t::UPDATE_FAILED_SEE_LOGS, &t::PACKAGE_NOT_FOUND,      &t::PACKAGE_NOT_ALLOWED};

struct Pattern {
    const UpdateText* text;
    QRegularExpression expression;
};

// Each text as an anchored expression whose "%N" capture its details.
const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> list = [] {
        static const QRegularExpression marker(QStringLiteral("%[1-9]"));
        std::vector<Pattern> built;
        for (const UpdateText* text : kTexts) {
            // The pieces are escaped because the texts hold characters such as parentheses and
            // dots. Splitting drops the marker's number, so captures follow position: "%1" has to
            // stand before "%2" in the English form.
            QStringList pieces = QString::fromUtf8(text->english).split(marker);
            for (QString& piece : pieces) piece = QRegularExpression::escape(piece);
            const QString source = pieces.join(QStringLiteral("(.*)"));
            built.push_back({text, QRegularExpression(QLatin1Char('^') + source + QLatin1Char('$'),
                                                      QRegularExpression::DotMatchesEverythingOption)});
        }
        return built;
    }();
    return list;
}

QString translated(const UpdateText& text) {
    // Qt returns the source text, here the key, when it finds no translation; the next line
    // detects that.
    const QString shown = QCoreApplication::translate("UpdateText", text.key, text.english);
    return shown == QLatin1String(text.key) ? QString::fromUtf8(text.english) : shown;
}

}  // namespace

std::string englishUpdateText(const UpdateText& text, const std::string& detail) {
    std::string english = text.english;
    const auto marker = english.find("%1");
    // Replaces the first "%1" only and does not scan the inserted detail again.
    if (marker != std::string::npos) english.replace(marker, 2, detail);
    return english;
}

// For "Update Session Manager: ERROR: Update package is not valid. (Package signature is missing)"
// the frame captures "Package signature is missing", which the inner call translates. The
// recursion ends because a capture is shorter than its text.
QString shownUpdateText(const QString& english) {
    for (const Pattern& pattern : patterns()) {
        const QRegularExpressionMatch match = pattern.expression.match(english);
        if (!match.hasMatch()) continue;
        const QString shown = translated(*pattern.text);
        switch (match.lastCapturedIndex()) {
        case 0: return shown;
        case 1: return shown.arg(shownUpdateText(match.captured(1)));
        // Passing both details in one call keeps a "%2" inside the first from being taken for a
        // marker.
        default: return shown.arg(shownUpdateText(match.captured(1)), shownUpdateText(match.captured(2)));
        }
    }
    return english;
}

}  // namespace korvane
