#pragma once
// Adding, saving and deleting counterparty records of the directory's views
// (1 accounts, 2 clients of a group, 3 groups, 4 own organisations, 5 all
// clients), in SQL mode through the data module and in file mode straight
// into the card files under the store's write lock.
#include <QString>
#include <cstdint>
#include <vector>

#include "store/records/RecordsClient.h"

namespace lmw {

inline constexpr int kMaxKlGroups = 150;

enum class KlAddResult { Added, Nothing, TooManyGroups, Failed };

// Adds an empty record of the view: a client of group grKod (view 2, a
// group 101..999 or, with the client tree, any parent), a group (view 3,
// shownGroups the groups the view holds) or an own organisation (view 4).
// On Added, card holds the new record with its code.
KlAddResult AddKlRecord(int view, int32_t grKod, int shownGroups, Pk& card);
// Writes the record of the view back (kind by view; file mode at its hh).
bool SaveKlRecord(int view, const Pk& card);
// Moves a client to another group and stores it.
bool ChGr(int32_t code, int32_t newGroup);
// "Удалить": view 2 moves the client to the group of deleted clients, view
// 3 frees the group when no client is in it. False with message 233 when
// that is not possible.
bool DeleteKlRecord(int view, int32_t code);

// Imports clients from a fixed-width text file laid out by the ".ini" file
// of the same name; appends them to "klient.dat" and returns them. File
// mode only (message 300 in SQL mode). A group that is not a number stops
// the import (std::invalid_argument); the clients written before it stay
// and the buffer is marked stale all the same.
std::vector<Pk> LoadKlFromFile(const QString& path);

}  // namespace lmw
