#pragma once

#include "core/xtream/XtreamApiClient.h"

#include <memory>

class AccountStore;

// The Xtream client's login source: the signed-in account's API address, user name and password as the
// account records hold them (the password from the credential store).
XtreamApiClient::LoginSource currentXtreamLogin(std::shared_ptr<const AccountStore> accounts);
