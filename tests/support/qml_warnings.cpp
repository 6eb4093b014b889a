/*
 * Hooks into Qt's message output while an object lives: the constructor publishes the object in a
 * global and installs the static handler, which finds it there. Matching messages are stored under
 * the mutex until take() empties the list. Each message, matching or not, then goes on to the
 * earlier handler or to stderr.
 */
#include "qml_warnings.h"

#include <QMutexLocker>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
std::atomic<QmlWarnings*> current{nullptr};
}  // namespace

QmlWarnings::QmlWarnings() {
    current = this;
    previous = qInstallMessageHandler(&QmlWarnings::handler);
}

QmlWarnings::~QmlWarnings() {
    qInstallMessageHandler(previous);
    current = nullptr;
}

QStringList QmlWarnings::take() {
    QMutexLocker lock(&mutex);
    return std::exchange(warnings, {});
}

bool QmlWarnings::isQmlWarning(QtMsgType type, const char* category, const QString& text) {
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg) return false;
    // A null category becomes an empty name, which matches none of these and leaves the decision
    // to the text marks below.
    const QLatin1StringView name(category ? category : "");
    if (name == QLatin1String("qml") || name == QLatin1String("js") || name.startsWith(QLatin1String("qt.qml")) ||
        name.startsWith(QLatin1String("qt.quick")))
        return true;
    for (const char* mark : {".qml:", "qrc:/", "QML ", "Binding loop", "StackView:", "Cannot open:"})
        if (text.contains(QLatin1String(mark))) return true;
    return false;
}

void QmlWarnings::handler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    QmlWarnings* self = current.load();
    if (self && isQmlWarning(type, context.category, text)) {
        QMutexLocker lock(&self->mutex);
        self->warnings << text;
    }
    if (self && self->previous) {
        self->previous(type, context, text);
    } else {
        std::fputs(qPrintable(qFormatLogMessage(type, context, text) + '\n'), stderr);
        if (type == QtFatalMsg) std::abort();
    }
}
