// The mode buttons of the shortcut bar that work on the drawing: box select (right button: a fresh
// selection), point move, delete and undelete, and the edit modes 3D rotation, rotation about z,
// plane, joining molecules and bond alignment. A mode's button ends the other modes first by
// clicking their buttons from code.
#pragma once

// Button actions, index the button's.
void BoxSelectClick(int index);
void BoxSelectAfreshClick(int index);
void PointMoveClick(int index);
void DeleteClick(int index);
// Buttons 30-34 (3D rotation, rotation about z, plane, join, bond alignment).
void EditModeClick(int index);
