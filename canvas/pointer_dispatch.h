// The canvas's pointer input: converts pointer messages to world millimetres through the canvas
// View, applies the axis locks, tracks the pointer entering and leaving the canvas, detects
// drags, snaps press points to handles and the grid, and hands each button and move message to
// exactly one handler chosen by the mode flags of ToolState; with no mode on the current drawing
// tool gets it. Also the small modes handled on the canvas itself: delete and undelete, the
// parameter display, aligning a bond, taking a bond's length and the one-click point edit; and
// the autoscroll timer and the pointer marks on the rulers.
#pragma once
#include <windows.h>
#include <cstdint>

// Where a message goes. One route per message; the Route selectors below pick it from the mode
// flags in the fixed order of each message kind.
enum CanvasRoute {
  RouteNone = 0,
  // Move dispatch.
  RouteMagnifier, RouteZoomBox, RouteRotate, RouteBondAlignPrompt, RoutePlane, RouteSelect,
  RouteGridPosition, RouteGridOrientation, RouteShowParPrompt, RoutePointMove, RouteDeletePrompt,
  RouteRubberBand, RouteTrackMove, RouteTrackZoom, RouteTrackRotate, RouteTrackJoin, RoutePrompt,
  // Left press, besides the rows shared with the move dispatch.
  RouteTemplatePick, RoutePointEdit, RoutePreview, RouteShowPar, RouteBondAlign, RouteBondLength,
  RouteDelete, RouteTrackMirror, RouteTemplatePlace, RouteToolStart,
  // Completion dispatch, besides the shared rows.
  RouteTemplateLeave, RoutePreviewEnd, RouteShowParEnd, RouteUndelete, RoutePlaneEnd,
  RouteTemplateAgain, RouteToolComplete,
};

// Move dispatch (pointer move and an autoscroll tick outside the zones).
CanvasRoute MoveRoute(bool left_down);
// Left press; shift is the Shift key's state.
CanvasRoute PressRoute(bool shift);
// Completion dispatch (right press, and a left release after a drag).
CanvasRoute CompletionRoute();
// Whether a left release goes on to the completion dispatch.
bool ReleaseCompletes();
// Some mode flag of ToolState is on.
bool AnyModeOn();

// Tests watch the routes taken; null in the program.
extern void (*CanvasRouteTrace)(UINT message, CanvasRoute route);

// Pointer state besides ToolState (the client rectangle the tools read is the canvas context's).
extern uint16_t CompassShown;   // the molecule alignment's dialog: AlignDialogOpen (files/document_state.h)
extern uint16_t ShowParHighlight;   // object drawn highlighted by the parameter display's press

// The autoscroll timer that scrolls while the left button is held near an edge of the canvas.
enum { AutoscrollTimerId = 1, AutoscrollFirstPeriod = 200, AutoscrollPeriod = 400 };
enum : uint16_t { AutoscrollLeftZone = 0xFFFF };   // the sticky zone once the pointer left it

extern uint32_t AutoscrollTimer;       // id of the running autoscroll timer, 0 none
extern uint16_t AutoscrollZone;        // zone code of the last evaluation, 0 outside the edge zones
extern uint16_t AutoscrollStickyZone;  // zone in which the drag began; 0 after a release
extern uint16_t RulerCrossDrawn;       // the pointer marks on the rulers are on the screen
extern uint32_t RulerCrossPos;         // where, packed client pixels

// The message handlers of DrawWndProc; each returns 0. The move handler also takes an autoscroll
// tick outside the zones (message WM_TIMER, lparam the last pointer position).
LRESULT CanvasPointerMove(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CanvasLeftPress(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT CanvasLeftRelease(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT CanvasRightPress(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT CanvasRightRelease(HWND window, WPARAM wparam, LPARAM lparam);
// A drag still in progress (a button pressed on the canvas and not let go) ends as the button's
// release would end it, at the last pointer position: before the program is left, what the drag
// did is in the drawing and marks it changed. Nothing happens when no button is held.
void CanvasButtonsLetGo();

// Prompt of the info line for the current tool and mode when no handler takes the move.
int IdlePromptId();

// Evaluates the autoscroll zone at LastPointerPos; on a timer tick (period 400) posts the scroll
// key to the main window. Returns 1 when the pointer is in an edge zone (the timer then runs).
int AutoscrollEvaluate(HWND window, int period);
// An autoscroll timer tick.
void AutoscrollTick(HWND window);
// The scroll key posted for a zone code, 0 for none.
int AutoscrollKey(uint16_t zone_code);
