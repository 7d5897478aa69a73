#include "orm/RelationPath.h"

#include <QRegularExpression>

namespace korvane::orm {

namespace {
QStringList braceColumns(const QString& inside) {
    QStringList columns;
    for (const QString& c : inside.split(',', Qt::SkipEmptyParts)) {
        const QString t = c.trimmed();
        if (!t.isEmpty()) columns << t;
    }
    return columns;
}

// Splits "a->b>>c" into steps with the mark in front of each (the first has "->").
void addChain(RelationTree& tree, const QString& text) {
    static const QRegularExpression mark("(->|>>)");
    QString rest = text.trimmed();
    if (rest.isEmpty()) return;
    if (rest.startsWith('{')) {
        const int close = rest.indexOf('}');
        tree.rootColumns << braceColumns(rest.mid(1, close < 0 ? -1 : close - 1));
        rest = close < 0 ? QString() : rest.mid(close + 1).trimmed();
        if (rest.isEmpty()) return;
    }
    std::map<QString, RelationNode>* level = &tree.relations;
    bool inner = false;
    if (rest.startsWith("->") || rest.startsWith(">>")) {
        inner = rest.startsWith(">>");
        rest = rest.mid(2);
    }
    while (!rest.isEmpty()) {
        const QRegularExpressionMatch m = mark.match(rest);
        const QString step = (m.hasMatch() ? rest.left(m.capturedStart()) : rest).trimmed();
        QString name = step;
        QStringList columns;
        const int open = step.indexOf('{');
        if (open >= 0) {
            name = step.left(open).trimmed();
            const int close = step.indexOf('}', open);
            columns = braceColumns(step.mid(open + 1, close < 0 ? -1 : close - open - 1));
        }
        if (!name.isEmpty()) {
            RelationNode& node = (*level)[name];
            node.inner = node.inner || inner;
            for (const QString& c : columns) {
                if (!node.columns.contains(c)) node.columns << c;
            }
            level = &node.children;
        }
        if (!m.hasMatch()) break;
        inner = m.captured(1) == ">>";
        rest = rest.mid(m.capturedEnd());
    }
}
}  // namespace

RelationTree parseRelations(const QStringList& texts) {
    RelationTree tree;
    for (const QString& t : texts) addChain(tree, t);
    return tree;
}

RelationTree parseRelations(const QString& text) { return parseRelations(text.split('|')); }

}  // namespace korvane::orm
