// Fills a translation source file with the interface's English texts: each message's text is its
// disambiguation less a leading "word#" ("btnbar#Apply" gives "Apply"); messages without one keep
// their key. With a table of translations (lines "key<TAB>text", UTF-8) a key found there takes
// its text instead; a line "key#English text<TAB>text" takes it for the one message of the key
// with that English text. Usage: korvane_ui_english_catalogue <in.ts> <out.ts> [<table.tsv>]
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <QHash>

#include <cstdio>

namespace {

QString englishText(const QString& comment) {
    static const QRegularExpression prefix(QStringLiteral("^\\w+#"));
    QString text = comment;
    return text.remove(prefix);
}

QHash<QString, QString> readTable(QFile& file) {
    QHash<QString, QString> table;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || tab <= 0) continue;
        // "\n" in a text stands for a line break.
        table.insert(line.left(tab), line.mid(tab + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n")));
    }
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <in.ts> <out.ts> [<table.tsv>]\n", argv[0]);
        return 2;
    }
    QHash<QString, QString> table;
    if (argc == 4) {
        QFile tableFile(QString::fromLocal8Bit(argv[3]));
        if (!tableFile.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", argv[3]);
            return 1;
        }
        table = readTable(tableFile);
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "cannot open %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    QXmlStreamReader reader(&in);
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    QString source;
    QString comment;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("message")) {
            source.clear();
            comment.clear();
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("source")) {
            source = reader.readElementText();
            writer.writeTextElement(QStringLiteral("source"), source);
            continue;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("comment")) {
            comment = reader.readElementText();
            writer.writeTextElement(QStringLiteral("comment"), comment);
            continue;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("translation")) {
            reader.readElementText(QXmlStreamReader::IncludeChildElements);
            // "key#English text" names the one message of a key that several texts share.
            auto translated = table.constFind(source + QLatin1Char('#') + englishText(comment));
            if (translated == table.constEnd()) translated = table.constFind(source);
            writer.writeTextElement(QStringLiteral("translation"),
                                    translated != table.constEnd() ? *translated
                                    : comment.isEmpty()           ? source
                                                                  : englishText(comment));
            continue;
        }
        if (!reader.isWhitespace()) {
            writer.writeCurrentToken(reader);
        }
    }
    if (reader.hasError()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    return 0;
}
