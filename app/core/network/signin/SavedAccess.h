#pragma once

// The outcome of validating a saved account again.
enum class SavedAccess {
    allowed,                  // signed in again; the records are stored
    blocked,                  // the provider refused the account
    backendUnavailable,       // the provider code did not resolve at the portal
    unavailable,              // stopped without a verdict: overtaken, or an unexpected error
    invalid,                  // cannot sign in: missing fields, or no host accepted and none refused
    passwordStoreUnavailable, // the system's password store could not be reached
    notSaved,                 // the provider accepted, but this device could not store the records
};
