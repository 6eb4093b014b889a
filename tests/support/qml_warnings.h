#pragma once
// Collects every warning that QML and Qt Quick write (type errors, binding loops, unavailable
// types, failed assignments, images that fail to load, navigator complaints) while it lives; a
// test that loads QML fails when any was written. Messages still reach the log as before.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QmlWarnings {
public:
    QmlWarnings();
    ~QmlWarnings();
    QmlWarnings(const QmlWarnings&) = delete;
    QmlWarnings& operator=(const QmlWarnings&) = delete;

    // The warnings collected since the last call, then forgets them.
    QStringList take();

    // Whether a message comes from QML or Qt Quick.
    static bool isQmlWarning(QtMsgType type, const char* category, const QString& text);

private:
    static void handler(QtMsgType type, const QMessageLogContext& context, const QString& text);

    QtMessageHandler previous = nullptr;
    QMutex mutex;
    QStringList warnings;
};
