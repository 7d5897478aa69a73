// Fills a translation source file with the interface's English texts: each message's text is its
// disambiguation less a leading "word#" ("btnbar#Apply" gives "Apply"); messages without one keep
// their key. Usage: korvane_ui_english_catalogue <in.ts> <out.ts>
#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

QString englishText(const QString& comment) {
    static const QRegularExpression prefix(QStringLiteral("^\\w+#"));
    QString text = comment;
    return text.remove(prefix);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <in.ts> <out.ts>\n", argv[0]);
        return 2;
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
            writer.writeTextElement(QStringLiteral("translation"), comment.isEmpty() ? source : englishText(comment));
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
