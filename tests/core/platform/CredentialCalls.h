#pragma once

#include "AwaitTask.h"
#include "core/platform/CredentialStore.h"

#include <QDirIterator>
#include <QFile>
#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <type_traits>

// How a credential-store call ended: its value, or what it threw.
template<class T> struct CallEnd {
    std::optional<T> value;
    QString failure;
    bool threwStoreError = false;

    bool succeeded() const { return value.has_value(); }
    bool failedAsStoreError() const { return !value && threwStoreError; }
};

template<class T> using CallValue = std::conditional_t<std::is_void_v<T>, bool, T>;

template<class T> QCoro::Task<CallEnd<CallValue<T>>> settleCall(QCoro::Task<T> call)
{
    CallEnd<CallValue<T>> end;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(call);
            end.value = true;
        } else {
            end.value = co_await std::move(call);
        }
    } catch (const CredentialStoreError& error) {
        end.failure = QString::fromUtf8(error.what());
        end.threwStoreError = true;
    } catch (const std::exception& error) {
        // Caught so the wait below ends; the test then fails on the kind of error.
        end.failure = QString::fromUtf8(error.what());
    }
    co_return end;
}

// Runs a call to its end in a nested event loop.
template<class T> CallEnd<CallValue<T>> finish(QCoro::Task<T> call)
{
    return awaitTask(settleCall(std::move(call)));
}

// True when some file under the folder holds the text as plain bytes, as an insecure fallback would leave it.
inline bool foundInClearText(const QString& folder, const QString& text)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            return true;
    }
    return false;
}
