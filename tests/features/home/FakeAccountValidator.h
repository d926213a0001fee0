#pragma once

#include "core/network/signin/AccountValidator.h"
#include "core/session/LocalStorageService.h"

#include <QList>
#include <QObject>

#include <qcoro/qcorosignal.h>

#include <optional>

// A validator with a chosen outcome. It records each call, can hold its answer until release(), and,
// like the real one, stores `storeOnAllowed` before answering `allowed` while the commit check passes.
class FakeAccountValidator : public QObject, public AccountValidator {
    Q_OBJECT

public:
    struct Call {
        SaveUserItem item;
        ValidateOptions options;
    };

    QCoro::Task<SavedAccess> validate(SaveUserItem item, ValidateOptions options) override
    {
        calls.append({item, options});
        if (holding)
            co_await qCoro(this, &FakeAccountValidator::released);
        const auto committed = [&options] { return !options.canCommit || options.canCommit(); };
        if (outcome == SavedAccess::allowed && storeOnAllowed) {
            if (!committed())
                co_return SavedAccess::unavailable;
            const LocalStorageService store;
            AuthResult result = *storeOnAllowed;
            co_await store.saveLoginResult(std::move(result), options.canCommit);
        }
        co_return outcome;
    }

    void release()
    {
        holding = false;
        emit released();
    }

    SavedAccess outcome = SavedAccess::unavailable;
    bool holding = false;
    std::optional<AuthResult> storeOnAllowed;
    QList<Call> calls;

signals:
    void released();
};
