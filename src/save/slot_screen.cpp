/*
 * Collects what the save and load screen shows and acts on the answer. OfferSlots takes the
 * listings and both permissions at one moment, and CarryOutSlotChoice gets that same offer back,
 * so the choice is judged by what the player saw rather than by the files as they are now. Its
 * result tells the caller whether to open the screen again.
 */
#include "save/slot_screen.h"

#include <string>

#include "core/diagnostics.h"
#include "resources/texts.h"
#include "save/quick_save.h"
#include "save/save_slots.h"
#include "save/slot_store.h"

namespace quillo {
namespace {

bool Ask(Engine& e, const char* format, int slot) {
  return ShowMessage(e, FillText(format, SlotLabel(slot)), texts::kTitle, mb::kYesNo) == mb::kIdYes;
}

const SlotListing* Listed(const SlotOffer& offer, int slot) {
  for (const SlotListing& s : offer.slots) {
    if (s.number == slot) return &s;
  }
  return nullptr;
}

}  // namespace

SlotOffer OfferSlots(Engine& e) {
  SlotOffer offer;
  offer.slots = ListSlots(e);
  offer.can_save = SaveRefusal(e).text == nullptr;
  offer.can_load = LoadAllowed(e);
  return offer;
}

bool CarryOutSlotChoice(Engine& e, const SlotChoice& choice, const SlotOffer& offer) {
  const SlotListing* slot = Listed(offer, choice.slot);
  // An offer from OfferSlots holds 0 to 99, so another number, kQuickSlot included, ends here
  // before any file is touched.
  if (!slot) return false;
  switch (choice.kind) {
    case SlotChoice::Kind::kSave:
      if (!offer.can_save) return false;
      // A damaged slot asks too, since its file would be replaced; only an empty one skips the
      // question.
      if (slot->state != SlotListing::State::kEmpty && !Ask(e, texts::kOverwriteQuestionFmt, choice.slot)) return true;
      if (SaveIntoSlot(e, choice.slot)) e.platform.ShowNotice(texts::kNoticeSaved);
      return false;
    case SlotChoice::Kind::kLoad: {
      if (!offer.can_load) return false;
      // Taken before the load, which can itself change the mode.
      int32_t mode_before = e.core.EngineMode == mode::kPopup ? e.core.SavedMode : e.core.EngineMode;
      // The five are loaded as the menus load them, their missing-slot messages included.
      bool loaded = choice.slot < kSaveSlots
                        ? LoadFromSlot(e, choice.slot)
                        : LoadSaveFile(e, FilesOfSlot(e, choice.slot).game, SlotLabel(choice.slot), true);
      if (loaded) GoOnAfterLoad(e, mode_before);
      return false;
    }
    case SlotChoice::Kind::kDelete:
      if (slot->state == SlotListing::State::kEmpty) return true;
      if (Ask(e, texts::kDeleteQuestionFmt, choice.slot)) DeleteSlot(e, choice.slot);
      return true;
    case SlotChoice::Kind::kClose: break;
  }
  return false;
}

}  // namespace quillo
