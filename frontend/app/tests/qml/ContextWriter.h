#pragma once

#include <QObject>
#include <QQmlContext>

// "_context" of the Qt Quick Test runners: the tests write their fakes into root-context names.
class ContextWriter : public QObject {
    Q_OBJECT

public:
    explicit ContextWriter(QQmlContext* context) : context(context) {}

    Q_INVOKABLE void set(const QString& name, QObject* object) {
        context->setContextProperty(name, QVariant::fromValue(object));
    }
    Q_INVOKABLE QObject* get(const QString& name) const { return context->contextProperty(name).value<QObject*>(); }

private:
    QQmlContext* context;
};
