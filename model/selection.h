// Activate: the one operation that changes the selection. It applies a selection operation, coded
// by a command id of the select menu or an internal id, to the live objects of a range, optionally
// redraws the objects whose selected flag changed, and returns how many changed.
#pragma once
#include <windows.h>
#include <cstdint>

struct View;

// Operation ids.
enum : uint16_t {
  ActivateNone = 0,               // pure hit test: nothing happens
  ActivateForeground = 308,
  ActivateTypeFirst = 311,        // 311..322: select type id - 310
  ActivateTypeLast = 322,
  ActivateAll = 323,
  ActivateUntypeFirst = 326,      // 326..337: deselect type id - 325
  ActivateUntypeLast = 337,
  ActivateDeselectAll = 338,
  ActivateInvert = 339,
  ActivateSaveSelection = 340,
  ActivateLoadSelection = 341,
  ActivateGroup = 342,
  DeactivateGroup = 343,
  ActivateMarked = 344,
  DeactivateMarked = 345,
  ActivateColor = 346,
  DeactivateColor = 347,
  ActivateWidth = 348,
  DeactivateWidth = 349,
  ActivateFontSize = 350,
  DeactivateFontSize = 351,
  ActivateSymbol = 352,
  DeactivateSymbol = 353,
  ActivateFromIndex = 361,
  ActivateObject = 366,
  DeactivateObject = 367,
};

// dc and view are used only when draw is not 0. For the range operations a reference index of 0
// means all objects; otherwise it names the object that an operation is about or compares with.
uint16_t Activate(HDC dc, const View* view, uint16_t reference, uint16_t operation, int draw);
