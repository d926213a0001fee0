#pragma once

#include "AccountStore.h"

// The record of the signed-in account in the preferences store, its password in the credential store
// under the account identity. Stateless: every user makes its own. Writes run under the one
// process-wide AccountWriteLock; reads never fail and take no lock.
class LocalStorageService : public AccountStore {
public:
    // The current account with its password, or none when `current_user` is absent or unreadable. A
    // password still stored in the record is used and moved to the credential store.
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUser() const override;
    QCoro::Task<std::optional<SaveUserItem>> getCurrentUserWithoutPassword() const override;
    QCoro::Task<bool> isPasswordStoreUnavailable() const override;
    // The last sign-in answer, or none.
    QCoro::Task<std::optional<UserDataModel>> getUserData() const override;
    // `active_host` normalised, or none when absent.
    QCoro::Task<std::optional<QString>> getActiveHost() const override;
    // `player_api_url` as an API address, or none when absent.
    QCoro::Task<std::optional<QString>> getPlayerApiUrl() const override;

    // Stores a successful sign-in and approves playback for its account (a new access generation when
    // no check is given). Store failures reach the caller; what was written before stays written.
    QCoro::Task<void> saveLoginResult(AuthResult result, CommitCheck canCommit = {}) const override;
    // The same for a switch to a saved account: its approval always starts a new access generation, so
    // what the previous sign-in still runs is voided even though the switch is checked. Gives that
    // generation, or none when nothing was approved.
    QCoro::Task<std::optional<int>> saveAccountSwitch(AuthResult result, CommitCheck canCommit) const;
    // Ends the playback access at once, then removes the current account's keys. The saved accounts,
    // the catalogue owner, the first-download flag and the stored password stay.
    QCoro::Task<void> clearCurrentUser() const override;

    QCoro::Task<void> markInitialDataLoaded() const override;
    QCoro::Task<bool> isInitialDataLoaded() const override;
};
