#pragma once
// What the save and load screen offers and what comes of the player's
// choice on it. The screen itself is the platform's (Platform::SlotScreen);
// the shell opens it and hands its answer here.
//
// Saving into an empty slot needs no question (the screen was the
// question); overwriting and deleting ask first. Loading is the load of
// the menus, its question included, only from the chosen slot's file; a
// damaged slot loads nothing.

#include <vector>

#include "core/engine.h"

namespace quillo {

struct SlotOffer {
  std::vector<SlotListing> slots;
  bool can_save = false;
  bool can_load = false;
};
SlotOffer OfferSlots(Engine& e);

// Carries out the player's choice; true when the screen is to open again
// (after a deletion, or a question answered No).
bool CarryOutSlotChoice(Engine& e, const SlotChoice& choice, const SlotOffer& offer);

}  // namespace quillo
