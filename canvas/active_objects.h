// The redraw of the objects that carry the active mark, shared by the modes that move a marked
// molecule: for each of the two drawing modes in turn that is not 0, every live marked object is
// drawn on the canvas's screen context through the canvas View. The pairs in use: (1, 7) erase the
// normal image and show the XOR image, (7, 0) XOR once, (7, 2) take the XOR image off and draw
// normally, (1, 0) and (0, 2).
#pragma once

void ActiveObjectsDraw(int first_mode, int second_mode);
