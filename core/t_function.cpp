/*
 * Turns the command's configuration into a step list and forwards each step-machine call to its
 * event, handing the handler the command's three SelBackup records and ErrorFlag by reference so
 * its changes stay on the command. The numbered forms map an input step 1-4 onto the named virtual
 * operations, so an override in a derived class is reached either way. Create runs OnCreate and
 * then Init, which rebuilds FlowSteps from Flow and resets the run position; Start later clears
 * ErrorFlag.
 */
#include "core/t_function.h"

#include "foundation/text_helpers.h"
#include "model/object.h"

TFunction::TFunction() = default;
TFunction::TFunction(AnsiString name) : Name(std::move(name)) {}
TFunction::~TFunction() = default;

// OnCleanUp runs while OwnedObjects still holds its objects, so the handler can use them; clear
// then destroys each through its unique_ptr.
void TFunction::CleanUp() {
  if (OnCleanUp) OnCleanUp(this, ErrorFlag);
  OwnedObjects.clear();
}

// Cleared first so that the handler, and anything reading ErrorFlag after it, sees only a failure
// raised in this start, not one left by an earlier run.
void TFunction::Start() {
  ErrorFlag = false;
  if (OnStart) OnStart(this, ErrorFlag);
}

void TFunction::Done() {
  if (OnDone) OnDone(this, SelectionOne, SelectionTwo, SelectionThree, ErrorFlag);
}

// OnCreate runs before Init, so a handler that sets Flow here, for example through SetMoveEnum,
// gets its step list built from that value.
void TFunction::Create() {
  if (OnCreate) OnCreate(this);
  Init();
}

void TFunction::Error() {
  if (OnError) OnError(this, SelectionOne, SelectionTwo, SelectionThree, ErrorFlag);
}

void TFunction::SelOne() {
  if (OnSelOne) OnSelOne(this, SelectionOne, ErrorFlag);
}

void TFunction::SelTwo() {
  if (OnSelTwo) OnSelTwo(this, SelectionOne, SelectionTwo, ErrorFlag);
}

void TFunction::SelThree() {
  if (OnSelThree) OnSelThree(this, SelectionOne, SelectionTwo, SelectionThree, ErrorFlag);
}

// Common body of the twelve point operations; the handler's x and y references bind to this call's
// own parameters.
void TFunction::FireMouse(const TMyMouseEvent& event, double x, double y) {
  if (event) event(this, x, y, SelectionOne, SelectionTwo, SelectionThree, ErrorFlag);
}

// True means only that a handler ran: a failure inside it is reported through ErrorFlag, not
// through the result.
bool TFunction::FireSingle(const TSingleEvent& event, double value) {
  if (!event) return false;
  event(this, value, SelectionOne, SelectionTwo, SelectionThree, ErrorFlag);
  return true;
}

// processed stays the caller's variable, so a handler that sets it reports back that it used the
// key; the key itself is a copy.
void TFunction::FireAccel(const TMyAccel& event, char key, bool& processed) {
  if (event) event(this, key, processed, ErrorFlag);
}

void TFunction::MovingOne(double x, double y) { FireMouse(OnMovingOne, x, y); }
void TFunction::InputOne(double x, double y) { FireMouse(OnInputOne, x, y); }
void TFunction::TypedInputOne(double x, double y) { FireMouse(OnTypedInputOne, x, y); }
bool TFunction::SingleInputOne(double value) { return FireSingle(OnSingleInputOne, value); }
void TFunction::AccelOne(char key, bool& processed) { FireAccel(OnAccelOne, key, processed); }
void TFunction::MovingTwo(double x, double y) { FireMouse(OnMovingTwo, x, y); }
void TFunction::InputTwo(double x, double y) { FireMouse(OnInputTwo, x, y); }
void TFunction::TypedInputTwo(double x, double y) { FireMouse(OnTypedInputTwo, x, y); }
bool TFunction::SingleInputTwo(double value) { return FireSingle(OnSingleInputTwo, value); }
void TFunction::AccelTwo(char key, bool& processed) { FireAccel(OnAccelTwo, key, processed); }
void TFunction::MovingThree(double x, double y) { FireMouse(OnMovingThree, x, y); }
void TFunction::InputThree(double x, double y) { FireMouse(OnInputThree, x, y); }
void TFunction::TypedInputThree(double x, double y) { FireMouse(OnTypedInputThree, x, y); }
bool TFunction::SingleInputThree(double value) { return FireSingle(OnSingleInputThree, value); }
void TFunction::AccelThree(char key, bool& processed) {
  FireAccel(OnAccelThree, key, processed);
}
void TFunction::MovingFour(double x, double y) { FireMouse(OnMovingFour, x, y); }
void TFunction::InputFour(double x, double y) { FireMouse(OnInputFour, x, y); }
void TFunction::TypedInputFour(double x, double y) { FireMouse(OnTypedInputFour, x, y); }
bool TFunction::SingleInputFour(double value) { return FireSingle(OnSingleInputFour, value); }
void TFunction::AccelFour(char key, bool& processed) { FireAccel(OnAccelFour, key, processed); }

// Example: Moving(2, x, y) calls the virtual MovingTwo, which fires OnMovingTwo; the dispatchers
// below follow the same mapping.
void TFunction::Moving(int n, double x, double y) {
  switch (n) {
    case 1: MovingOne(x, y); break;
    case 2: MovingTwo(x, y); break;
    case 3: MovingThree(x, y); break;
    case 4: MovingFour(x, y); break;
    default: break;
  }
}

void TFunction::Input(int n, double x, double y) {
  switch (n) {
    case 1: InputOne(x, y); break;
    case 2: InputTwo(x, y); break;
    case 3: InputThree(x, y); break;
    case 4: InputFour(x, y); break;
    default: break;
  }
}

void TFunction::TypedInput(int n, double x, double y) {
  switch (n) {
    case 1: TypedInputOne(x, y); break;
    case 2: TypedInputTwo(x, y); break;
    case 3: TypedInputThree(x, y); break;
    case 4: TypedInputFour(x, y); break;
    default: break;
  }
}

bool TFunction::SingleInput(int n, double value) {
  switch (n) {
    case 1: return SingleInputOne(value);
    case 2: return SingleInputTwo(value);
    case 3: return SingleInputThree(value);
    case 4: return SingleInputFour(value);
    default: return false;
  }
}

void TFunction::Accel(int n, char key, bool& processed) {
  switch (n) {
    case 1: AccelOne(key, processed); break;
    case 2: AccelTwo(key, processed); break;
    case 3: AccelThree(key, processed); break;
    case 4: AccelFour(key, processed); break;
    default: break;
  }
}

// Answers from whether the callable for step n is assigned, without firing it.
bool TFunction::HasTypedInput(int n) const {
  switch (n) {
    case 1: return static_cast<bool>(OnTypedInputOne);
    case 2: return static_cast<bool>(OnTypedInputTwo);
    case 3: return static_cast<bool>(OnTypedInputThree);
    case 4: return static_cast<bool>(OnTypedInputFour);
    default: return false;
  }
}

// Example: Flow = fSelMove writes csSelectionOne, csMovingOne, csDone into FlowSteps[0..2], and
// FlowIndex = 0 then points at csSelectionOne.
void TFunction::Init() {
  switch (Flow) {
    case fMove: move(); break;
    case fMoveMove: move_move(); break;
    case fMoveMoveMove: move_move_move(); break;
    case fMoveMoveMoveMove: move_move_move_move(); break;
    case fSel: sel(); break;
    case fSelMove: sel_move(); break;
    case rSelMoveMove: sel_move_move(); break;
    case rSelMoveMoveMove: sel_move_move_move(); break;
    case rSelSel: sel_sel(); break;
    case rSelSelSel: sel_sel_sel(); break;
    case fResize: sel_move_expand_resize(); break;
    case fDone:
    default: done(); break;
  }
  // Runs after the step list is built; Obj[2], Pt, X, Y and the selections are not reset and keep
  // what an earlier run left.
  State = csStart;
  FlowIndex = 0;
  ErrorAction = eaCancel;
  Obj[0] = nullptr;
  Obj[1] = nullptr;
}

// The cache is filled only while empty, so a Name changed after the first call is not reflected in
// the result.
const AnsiString& TFunction::CapName() {
  if (UpperName.empty()) UpperName = UpperCaseText(Name);
  return UpperName;
}

// Writes the leading entries only; the rest keep what they held, as the handlers
// never advance past the list's Done.
void TFunction::SetSteps(std::initializer_list<int> steps) {
  // Indexes FlowSteps directly; every builder below passes at most nine entries, within
  // kFlowStepCount (10).
  std::size_t i = 0;
  for (int step : steps) FlowSteps[i++] = step;
}

void TFunction::done() { SetSteps({csDone}); }
void TFunction::move() { SetSteps({csMovingOne, csDone}); }
void TFunction::move_move() { SetSteps({csMovingOne, csMovingTwo, csDone}); }
void TFunction::move_move_move() {
  SetSteps({csMovingOne, csMovingTwo, csMovingThree, csDone});
}
void TFunction::move_move_move_move() {
  SetSteps({csMovingOne, csMovingTwo, csMovingThree, csMovingFour, csDone});
}
void TFunction::sel() { SetSteps({csSelectionOne, csDone}); }
void TFunction::sel_move() { SetSteps({csSelectionOne, csMovingOne, csDone}); }
void TFunction::sel_move_move() {
  SetSteps({csSelectionOne, csMovingOne, csMovingTwo, csDone});
}
void TFunction::sel_move_move_move() {
  SetSteps({csSelectionOne, csMovingOne, csMovingTwo, csMovingThree, csDone});
}
void TFunction::sel_sel() { SetSteps({csSelectionOne, csSelectionTwo, csDone}); }
void TFunction::sel_sel_sel() {
  SetSteps({csSelectionOne, csSelectionTwo, csSelectionThree, csDone});
}
// Part one fills entries 0-2, part two 3-5 (csMovingTwo, csMovingOne, Done), part three 6-8
// (csMovingThree, csMovingFour, Done); setting FlowIndex to 3 or 6 enters a later part.
void TFunction::sel_move_expand_resize() {
  SetSteps({csSelectionOne, csMovingOne, csDone, csMovingTwo, csMovingOne, csDone,
            csMovingThree, csMovingFour, csDone});
}
