/*
 * Blocks SIGINT and SIGTERM in the calling thread, a mask that threads created later inherit, and
 * waits for them on a detached thread.
 */
#include "quit_on_signal.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace brelo::host {

void quitOnSignal()
{
    sigset_t quitSignals;
    sigemptyset(&quitSignals);
    sigaddset(&quitSignals, SIGINT);
    sigaddset(&quitSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &quitSignals, nullptr);
    std::thread([quitSignals] {
        int received = 0;
        sigwait(&quitSignals, &received);
        // Queued, so quit runs on the application object's thread through its event loop.
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
    }).detach();
}

} // namespace brelo::host
