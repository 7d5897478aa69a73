// The built catalogues against the keys the sources use: every key has its German text, the German
// keeps the English text's placeholders, and the German catalogue answers with the table's text (a
// "key#English text" line for the one message it names).
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

struct Message {
    QString context;
    QString key;
    QString comment;
    QString english() const {
        static const QRegularExpression prefix(QStringLiteral("^\\w+#"));
        return comment.isEmpty() ? key : QString(comment).remove(prefix);
    }
};

QList<Message> readKeys() {
    QFile file(QStringLiteral(KORVANE_UI_KEYS_TS));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot open %s", KORVANE_UI_KEYS_TS);
    QList<Message> messages;
    QXmlStreamReader reader(&file);
    QString context;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        if (reader.name() == QLatin1String("name")) context = reader.readElementText();
        if (reader.name() == QLatin1String("message")) messages.append({context, {}, {}});
        if (reader.name() == QLatin1String("source")) messages.last().key = reader.readElementText();
        if (reader.name() == QLatin1String("comment")) messages.last().comment = reader.readElementText();
    }
    return messages;
}

// The German table's lines, key to text; a key listed twice is kept in `twice`.
QHash<QString, QString> readGerman(QStringList* twice) {
    QFile file(QStringLiteral(KORVANE_GERMAN_TABLE));
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot open %s", KORVANE_GERMAN_TABLE);
    QHash<QString, QString> table;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || tab <= 0) continue;
        if (table.contains(line.left(tab))) twice->append(line.left(tab));
        table.insert(line.left(tab), line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return table;
}

// The German text of one message: a line "key#English text" names it alone, otherwise the key's line.
QString germanOf(const QHash<QString, QString>& german, const Message& message) {
    return german.value(message.key + QLatin1Char('#') + message.english(), german.value(message.key));
}

// The table's "key#English text" lines that name no message.
QStringList unusedOnlyLines(const QHash<QString, QString>& german, const QList<Message>& messages) {
    QSet<QString> named;
    for (const auto& message : messages) named.insert(message.key + QLatin1Char('#') + message.english());
    QStringList unused;
    for (auto it = german.constBegin(); it != german.constEnd(); ++it)
        if (it.key().contains(QLatin1Char('#')) && !named.contains(it.key())) unused.append(it.key());
    return unused;
}

QSet<QString> placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QSet<QString> found;
    for (auto it = marker.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

}  // namespace

class CatalogueTest : public QObject {
    Q_OBJECT
private slots:
    void everyKeyHasOneGermanText() {
        QStringList twice;
        const auto german = readGerman(&twice);
        QStringList missing;
        for (const auto& message : readKeys())
            if (!german.contains(message.key) && !missing.contains(message.key)) missing.append(message.key);
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no German text: ") + missing.join(QStringLiteral(", "))));
        QVERIFY2(twice.isEmpty(), qPrintable(QStringLiteral("listed twice: ") + twice.join(QStringLiteral(", "))));
        const QStringList unused = unusedOnlyLines(german, readKeys());
        QVERIFY2(unused.isEmpty(), qPrintable(QStringLiteral("names no message: ") + unused.join(QStringLiteral(", "))));
    }

    void germanKeepsThePlaceholders() {
        QStringList twice;
        const auto german = readGerman(&twice);
        QStringList differing;
        for (const auto& message : readKeys()) {
            if (german.contains(message.key) && placeholders(germanOf(german, message)) != placeholders(message.english()))
                differing.append(message.key);
        }
        differing.removeDuplicates();
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
    }

    // A key has one German text, so the English texts of its uses all mark a required field (" *")
    // or none does, and the German marks it as they do.
    void germanMarksRequiredFieldsAsTheEnglish() {
        static const QRegularExpression marker(QStringLiteral("\\*$"));
        const auto ending = [](const QString& text) { return marker.match(text.trimmed()).captured(); };
        QStringList twice;
        const auto german = readGerman(&twice);
        QHash<QString, QString> english;
        QStringList differing;
        for (const auto& message : readKeys()) {
            const auto seen = english.constFind(message.key);
            const QString end = ending(message.english());
            if ((seen != english.constEnd() && ending(*seen) != end) ||
                (german.contains(message.key) && ending(germanOf(german, message)) != end))
                differing.append(message.key);
            english.insert(message.key, message.english());
        }
        differing.removeDuplicates();
        QVERIFY2(differing.isEmpty(), qPrintable(differing.join(QStringLiteral(", "))));
    }

    void germanCatalogueAnswersWithTheTable() {
        QTranslator translator;
        QVERIFY(translator.load(QStringLiteral(KORVANE_GERMAN_CATALOGUE)));
        QStringList twice;
        const auto german = readGerman(&twice);
        QStringList wrong;
        for (const auto& message : readKeys()) {
            const QString shown = translator.translate(qPrintable(message.context), qPrintable(message.key),
                                                       message.comment.isEmpty() ? nullptr : qPrintable(message.comment));
            if (german.contains(message.key) && shown != germanOf(german, message))
                wrong.append(message.context + QLatin1Char('/') + message.key);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
        QCOMPARE(translator.translate("ServiceView", "T_Technical_support", "btntab#Technical support"),
                 QStringLiteral("Technischer Support"));
        // The dotted and the slashed month-first date formats share their key, not their German text.
        QCOMPARE(translator.translate("DateTimeSettings", "T_mm_dd_yyyy", "mm.dd.yyyy"), QStringLiteral("mm.tt.jjjj"));
        QCOMPARE(translator.translate("DateTimeSettings", "T_mm_dd_yyyy", "mm/dd/yyyy"), QStringLiteral("mm/tt/jjjj"));
        // One key, two English texts: the password property's name and the validator's fragment.
        QCOMPARE(translator.translate("UserManagementPolicies", "T_Capital_letter", "Capital letter"),
                 QStringLiteral("Großbuchstabe"));
        QCOMPARE(translator.translate("TempPasswordValidator", "T_Capital_letter", ", Upper case"),
                 QStringLiteral(", Großbuchstabe"));
    }
};

QTEST_GUILESS_MAIN(CatalogueTest)
#include "CatalogueTest.moc"
