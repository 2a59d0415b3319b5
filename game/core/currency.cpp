/*
 * Reads and changes the three balances, kept as 32-bit integers under one store key per currency.
 * The functions that take a store do the work, and the overloads without one hand them the current
 * store. Credit and TryDebit calculate in 64 bits and cap the result at MAX_ITEM_COUNT before
 * narrowing it.
 */
#include "game/core/currency.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "engine/platform/log.h"
#include "engine/store/store.h"
#include "game/core/constant.h"
#include "game/core/limits.h"

namespace game {

namespace {

engine::Store& CurrentStore() {
  return engine::Store::Current();
}

}  // namespace

std::string_view BalanceKey(Currency currency) {
  switch (currency) {
    case Currency::Coin:
      return Constant::PlayerCoinData;
    case Currency::Gem:
      return Constant::PlayerGemData;
    case Currency::Metal:
      return Constant::PlayerMetalData;
  }
  // Reached only by a number cast to Currency that names none of its values; with asserts off, the
  // coin key is used.
  assert(false && "unknown currency");
  return Constant::PlayerCoinData;
}

int32_t Balance(engine::Store& store, Currency currency) {
  return store.GetInt(BalanceKey(currency));
}

int32_t Credit(engine::Store& store, Currency currency, int64_t amount) {
  const std::string_view key = BalanceKey(currency);
  const int32_t balance = store.GetInt(key);
  if (amount < 0) {
    engine::LogWarning("negative credit of " + std::to_string(amount) + " to " + std::string(key) +
                       " ignored");
    return balance;
  }
  // In 64 bits the sum of a 32-bit balance and any sane amount cannot wrap; clamp amounts that
  // would so the comparison with the ceiling stays exact.
  const int64_t capped = std::min<int64_t>(amount, int64_t{MAX_ITEM_COUNT} * 4);
  const int64_t sum = int64_t{balance} + capped;
  // The cap applies to the whole sum, so a stored balance already above the ceiling comes down to
  // it, even on a credit of 0.
  const int32_t stored = static_cast<int32_t>(std::min<int64_t>(sum, MAX_ITEM_COUNT));
  store.SetInt(key, stored);
  return stored;
}

bool CanAfford(engine::Store& store, Currency currency, int32_t price) {
  return store.GetInt(BalanceKey(currency)) >= price;
}

bool TryDebit(engine::Store& store, Currency currency, int32_t price) {
  const std::string_view key = BalanceKey(currency);
  const int32_t balance = store.GetInt(key);
  // A balance equal to the price is enough and leaves 0, so the remainder below cannot be
  // negative.
  if (balance < price) {
    return false;
  }
  if (price < 0) {
    // A negative price would raise the balance; keep it under the ceiling like a credit.
    engine::LogWarning("negative price " + std::to_string(price) + " paid from " +
                       std::string(key));
  }
  // Widened before subtracting, because a negative price adds: 2000000000 less -2000000000 does
  // not fit in 32 bits.
  const int64_t rest = std::min<int64_t>(int64_t{balance} - price, MAX_ITEM_COUNT);
  store.SetInt(key, static_cast<int32_t>(rest));
  return true;
}

int32_t Balance(Currency currency) {
  return Balance(CurrentStore(), currency);
}
int32_t Credit(Currency currency, int64_t amount) {
  return Credit(CurrentStore(), currency, amount);
}
bool CanAfford(Currency currency, int32_t price) {
  return CanAfford(CurrentStore(), currency, price);
}
bool TryDebit(Currency currency, int32_t price) {
  return TryDebit(CurrentStore(), currency, price);
}

}  // namespace game
