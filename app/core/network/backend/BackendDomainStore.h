#pragma once

#include "core/settings/PreferenceTable.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// Where the domain state's text is kept between runs.
class BackendDomainStore {
public:
    virtual ~BackendDomainStore() = default;
    virtual std::optional<QString> read() const = 0;
    // Fails with the store's error when the text could not be kept.
    virtual QCoro::Task<void> write(QString text) = 0;
};

// The text value of `backend_domain_state_v1` in the app's preferences store.
class SharedPreferencesBackendDomainStore : public BackendDomainStore {
public:
    static constexpr const char* kKey = BackendPreferenceKeys::kDomainState.latin1();

    std::optional<QString> read() const override;
    QCoro::Task<void> write(QString text) override;
};
