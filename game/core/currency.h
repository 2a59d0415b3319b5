#pragma once

#include <cstdint>
#include <string_view>

namespace engine {
class Store;
}

namespace game {

/// The three currencies. The values match `LevelHandler::Payment`.
enum class Currency : int32_t { Coin = 0, Gem = 1, Metal = 2 };

/// The store key of a currency's balance: "PlayerCoinData", "PlayerGemData", "PlayerMetalData".
std::string_view BalanceKey(Currency currency);

// Every change of a balance goes through these. They read and write `engine::Store::Current()`
// unless a store is given.

/// The stored balance (0 when absent).
int32_t Balance(Currency currency);
int32_t Balance(engine::Store& store, Currency currency);

/// Adds `amount` and stores the smaller of the sum and `MAX_ITEM_COUNT`, also when the sum
/// passes the 32-bit range. A negative amount is misuse: it is logged and nothing changes.
/// Returns the new balance.
int32_t Credit(Currency currency, int64_t amount);
int32_t Credit(engine::Store& store, Currency currency, int64_t amount);

/// True when the balance covers `price` (balance >= price).
bool CanAfford(Currency currency, int32_t price);
bool CanAfford(engine::Store& store, Currency currency, int32_t price);

/// Stores balance − price when the balance covers the price and returns true; otherwise
/// changes nothing and returns false (the caller shows its warning).
bool TryDebit(Currency currency, int32_t price);
bool TryDebit(engine::Store& store, Currency currency, int32_t price);

}  // namespace game
