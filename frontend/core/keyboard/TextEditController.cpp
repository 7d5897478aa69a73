/*
 * Holds the key tables of an on-screen keyboard and puts one of them in force at a time. Each
 * table becomes a pair of maps, what a key shows and which code it types, joined by the key's
 * position written as a string. The constructor builds every pair once; setKeyAssetCharMap then
 * only chooses among the finished pairs and passes the choice to the setters, which store it and
 * signal the change. The number pad has a pair of its own that does not depend on that choice.
 */
#include "frontend/core/keyboard/TextEditController.h"

#include <QStringList>

#include <initializer_list>

namespace {

const QString ICON_URL = QStringLiteral("qrc:/core/assets/images/text-edit/");
const QString BACKSPACE = QStringLiteral("backspace_img.svg");
const QString SHIFT = QStringLiteral("shift_img.svg");
const QString SHIFT_PRESSED = QStringLiteral("shift_pressed_img.svg");
const QString SPACE = QStringLiteral("space_img.png");
const QString LONG_SPACE = QStringLiteral("long_space_img.png");
const QString SPECIAL_CHARACTERS = QStringLiteral("special_characters_img.svg");
const QString ABC = QStringLiteral("abc_img.svg");
const QString AMPERSAND_LABEL = QStringLiteral("&&");
const QString PAD_BACKSPACE_LABEL = QStringLiteral("←");
// The code of the icons that type nothing themselves, the special-characters and ABC keys; no
// label in the tables below has this code point.
const int MODE_KEY = 257;

int iconCode(const QString& icon) {
    if (icon == BACKSPACE) {
        return Qt::Key_Backspace;
    }
    if (icon == SHIFT || icon == SHIFT_PRESSED) {
        return Qt::Key_Shift;
    }
    if (icon == SPACE || icon == LONG_SPACE) {
        return Qt::Key_Space;
    }
    return MODE_KEY;
}

// Icons are told from labels by "img" in the entry, so an icon's file name must contain it in
// lower case and a label must not.
bool isIcon(const QString& entry) { return entry.contains(QLatin1String("img")); }

// One key per entry, in position order: icon file names or labels. A label's code is its
// character's code point (letters upper case when lettersAsUpper); "&&" types an ampersand and
// the pad's arrow is its backspace.
struct Table {
    QStringList entries;
    bool lettersAsUpper;
};

// With lettersAsUpper "q" gives 81, the value of Qt::Key_Q; without it "ä" gives 228 and "Ä" 196.
// An empty label gives 0.
int labelCode(const QString& label, bool lettersAsUpper) {
    if (label == AMPERSAND_LABEL) {
        return '&';
    }
    if (label == PAD_BACKSPACE_LABEL) {
        return Qt::Key_Backspace;
    }
    const QString character = lettersAsUpper ? label.toUpper() : label;
    return static_cast<int>(character.toUcs4().value(0));
}

void build(const Table& table, QVariantMap& assets, QVariantMap& chars) {
    for (int position = 0; position < table.entries.size(); ++position) {
        const QString& entry = table.entries.at(position);
        const QString key = QString::number(position);
        // Position 10 of the letters shows the backspace icon's full URL under "10", and chars
        // holds Qt::Key_Backspace under the same "10".
        assets.insert(key, isIcon(entry) ? ICON_URL + entry : entry);
        chars.insert(key, isIcon(entry) ? iconCode(entry) : labelCode(entry, table.lettersAsUpper));
    }
}

// Rows start at positions 0, 11, 22 and 33. The constructor relies on "z" being at 16 and "y" at
// 34, so an entry added or removed before them shifts both numbers.
QStringList letters(bool upper) {
    QStringList keys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", BACKSPACE,
                     "q", "w", "e", "r", "t", "z", "u", "i", "o", "p", ",",
                     "a", "s", "d", "f", "g", "h", "j", "k", "l", "-", ".",
                     upper ? SHIFT_PRESSED : SHIFT, "y", "x", "c", SPACE, "v", "b", "n", "m",
                     SPECIAL_CHARACTERS};
    if (upper) {
        for (QString& key : keys) {
            // An upper-cased file name would no longer pass isIcon and would be shown as a label.
            if (!isIcon(key)) {
                key = key.toUpper();
            }
        }
    }
    return keys;
}

// Shift changes only the three umlauts and the shift icon; the positions are the same in both
// forms.
QStringList symbols(bool upperUmlauts) {
    return {"!", "\"", "°", "$", "%", AMPERSAND_LABEL, "/", "(", ")", "=", BACKSPACE,
            "+", "\\", "µ", "@", "€", "?", "*", "<", ">", "|", ",",
            "#", "~", upperUmlauts ? "Ä" : "ä", upperUmlauts ? "Ö" : "ö", upperUmlauts ? "Ü" : "ü",
            "{", "}", "[", "]", "-", ".",
            upperUmlauts ? SHIFT_PRESSED : SHIFT, ";", "_", LONG_SPACE, "^", ":", ABC};
}

void exchange(QVariantMap& map, const QString& first, const QString& second) {
    // Copied first, because the next insert overwrites it.
    const QVariant value = map.value(first);
    map.insert(first, map.value(second));
    map.insert(second, value);
}

}  // namespace

TextEditController::TextEditController(QObject* parent, KeyboardLayout layout) : QObject(parent) {
    // Both letter tables use upper-case codes, so their code maps are equal and only what the keys
    // show differs.
    build({letters(false), true}, lettersAssetMap, lettersCharMap);
    build({letters(true), true}, lettersShiftAssetMap, lettersShiftCharMap);
    if (layout == KeyboardLayout::Qwerty) {
        // Labels and codes must move together, or a key would type another letter than it shows.
        // Afterwards "16" shows y with code 89 and "34" shows z with code 90.
        for (QVariantMap* map : {&lettersAssetMap, &lettersCharMap, &lettersShiftAssetMap, &lettersShiftCharMap}) {
            exchange(*map, QStringLiteral("16"), QStringLiteral("34"));
        }
    }
    // The setters store copies, so the exchange has to come before them to reach the maps in
    // force.
    setKeyAssetMap(lettersAssetMap);
    setKeyCharMap(lettersCharMap);
    // Codes keep their case here: the umlauts differ between the two tables, and µ would become
    // another character in upper case.
    build({symbols(false), false}, symbolsAssetMap, symbolsCharMap);
    build({symbols(true), false}, symbolsShiftAssetMap, symbolsShiftCharMap);
    build({{"7", "8", "9", PAD_BACKSPACE_LABEL, "4", "5", "6", "-", "1", "2", "3", ".", "0"}, false}, numpadAssetMap,
          numpadCharMap);
    setNumKeyAssetMap(numpadAssetMap);
    setNumKeyCharMap(numpadCharMap);
    setSpacebarSize(170);
    setFourthRowSize(10);
}

void TextEditController::setKeyAssetCharMap(int mapType) {
    struct Choice {
        const char* mode;
        const char* shift;
        const QVariantMap* assets;
        const QVariantMap* chars;
    };
    // The strings name the opposite of what is in force: "sym" goes with the letter maps and "abc"
    // with the symbols, "capsShift" with the plain maps and "smallShift" with the shifted ones.
    const Choice choices[] = {{"sym", "capsShift", &lettersAssetMap, &lettersCharMap},
                              {"sym", "smallShift", &lettersShiftAssetMap, &lettersShiftCharMap},
                              {"abc", "capsShift", &symbolsAssetMap, &symbolsCharMap},
                              {"abc", "smallShift", &symbolsShiftAssetMap, &symbolsShiftCharMap}};
    // 1 to 3 pick their own row; other values, such as -1 or 7, fall back to the plain letters.
    const Choice& choice = choices[(mapType >= 1 && mapType <= 3) ? mapType : 0];
    setKeyboardMode(QString::fromLatin1(choice.mode));
    setShiftState(QString::fromLatin1(choice.shift));
    // Assets go in before codes, so a listener called directly by keyAssetMapChanged still finds
    // the previous code map.
    setKeyAssetMap(*choice.assets);
    setKeyCharMap(*choice.chars);
}

void TextEditController::setKeyAssetMap(const QVariantMap& keyAssetMap) {
    m_keyAssetMap = keyAssetMap;
    emit keyAssetMapChanged();
}

void TextEditController::setKeyCharMap(const QVariantMap& keyCharMap) {
    m_keyCharMap = keyCharMap;
    emit keyCharMapChanged();
}

void TextEditController::setSpacebarSize(int spacebarSize) {
    m_spacebarSize = spacebarSize;
    emit spacebarSizeChanged();
}

void TextEditController::setFourthRowSize(int fourthRowSize) {
    m_fourthRowSize = fourthRowSize;
    emit fourthRowSizeChanged();
}

void TextEditController::setNumKeyAssetMap(const QVariantMap& map) {
    // Unlike the letter-map setters, this one compares contents and stays silent when nothing
    // changed.
    if (map == m_numkeyAssetMap) {
        return;
    }
    m_numkeyAssetMap = map;
    emit numkeyAssetMapChanged();
}

void TextEditController::setNumKeyCharMap(const QVariantMap& map) {
    if (map == m_numkeyCharMap) {
        return;
    }
    m_numkeyCharMap = map;
    emit numkeyCharMapChanged();
}

void TextEditController::setShiftState(const QString& shiftState) {
    m_shiftState = shiftState;
    emit shiftStateChanged();
}

void TextEditController::setKeyboardMode(const QString& keyboardMode) {
    m_keyboardMode = keyboardMode;
    emit keyboardModeChanged();
}
