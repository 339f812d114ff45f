#pragma once

#include <QFuture>
#include <QObject>
#include <QUnhandledException>

#include <exception>
#include <string>
#include <utility>

namespace brelo::host {

// The message of a failed call; errors thrown on a worker arrive wrapped by Qt.
inline std::string failureMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const QUnhandledException& wrapped) {
        return wrapped.exception() ? failureMessage(wrapped.exception()) : "Unknown error";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Unknown error";
    }
}

// The one way results come back from worker threads: `ok(result)` or
// `fail(message)` runs on the thread of `context` (and not at all once it is gone).
template <class T, class Ok, class Fail>
void whenDone(QFuture<T> future, QObject* context, Ok ok, Fail fail)
{
    future.then(context, [ok = std::move(ok), fail = std::move(fail)](QFuture<T> done) mutable {
        try {
            if constexpr (std::is_void_v<T>) {
                done.waitForFinished(); // rethrows a failure
                ok();
            } else {
                ok(done.takeResult());
            }
        } catch (...) {
            fail(failureMessage(std::current_exception()));
        }
    });
}

} // namespace brelo::host
