#pragma once
// CutJoinSelections: the Cut and Join commands' entry into the cut-and-join engine.
//
// It takes the first object of each of the command's two selection tools, cuts the
// first by the second (cut) or joins them, and writes the operation's record into
// the command log while one is recorded. The tools are the running command's: a
// consumed tool (cut: the first; join: both) deletes its objects and itself, and
// its reference is cleared. When nothing is done (no piece would be left, the two
// objects do not meet, the engine failed) the drawing is as it was, the reason is
// shown in an error box and the error flag is set, so the command ends by its error
// action.
class SelectType;

void CutJoinSelections(SelectType*& one, SelectType*& two, bool& error, bool cut);
