#pragma once
// The enumerations that configure a command and a tool button, and the small bit set
// that holds a set of them.
//
// The numeric values are stored: palettes set them, the command log writes the
// states by number and name, and settings keep icon-page numbers, so the order of
// every enumeration is fixed.
#include <cstdint>
#include <initializer_list>

// A set of enumeration values held as bits: value n is bit n.
template <class E, int Bits>
class EnumSet {
 public:
  static_assert(Bits > 0 && Bits <= 32, "the set is stored in 4 bytes");
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> values) {
    for (E value : values) Include(value);
  }
  static constexpr EnumSet FromBits(std::uint32_t bits) {
    EnumSet set;
    set.bits_ = bits & Mask();
    return set;
  }

  constexpr bool Contains(E value) const { return (bits_ >> Index(value)) & 1u; }
  constexpr EnumSet& Include(E value) {
    bits_ |= Bit(value);
    return *this;
  }
  constexpr EnumSet& Exclude(E value) {
    bits_ &= ~Bit(value);
    return *this;
  }
  constexpr void Clear() { bits_ = 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint32_t Bits32() const { return bits_; }
  constexpr bool operator==(const EnumSet&) const = default;

 private:
  static constexpr std::uint32_t Mask() {
    return Bits == 32 ? 0xFFFFFFFFu : ((1u << Bits) - 1u);
  }
  static constexpr int Index(E value) { return static_cast<int>(value); }
  // Values outside the set's width are ignored rather than shifting out of range.
  static constexpr std::uint32_t Bit(E value) {
    return Index(value) >= 0 && Index(value) < Bits ? (1u << Index(value)) : 0u;
  }
  std::uint32_t bits_ = 0;
};

// Which step list a command runs (its Flow).
enum TMoveEnumType : int {
  fDone,
  fMove,
  fMoveMove,
  fMoveMoveMove,
  fMoveMoveMoveMove,
  fSel,
  fSelMove,
  rSelMoveMove,
  rSelMoveMoveMove,
  rSelSel,
  rSelSelSel,
  fResize,
};

// The selection tool of a selection step: 0 none, 1-11 the tool kinds.
enum FuncSelEnum : int {
  fNone,
  fSelectPoint,
  fSelectOnePoint,
  fSelectOnePlaid,
  fSelectPlaid,
  fSelectOneSegment,
  fSelectSegment,
  fSelectObj,
  fSelectOneObj,
  fSelectOneGroup,
  fSelectOneMarkerPiece,
  fSelectObjectWithoutGroup,
};

// When a command may run (the fHide members), and the filter its selection tools
// apply (fSelNoXarcCorner, fSelNoDot and the kinds of object a tool admits).
enum EFuncOptions : int {
  fNoFlags,
  fHideNoObj,
  fHideNoSymbol,
  fHideNoPrinter,
  fHideNoSymbolLib,
  fHideNoUndo,
  fHideNoRedo,
  fHideNoArrow,
  fHideNoText,
  fHideNoPoly,
  fHideNoDot,
  fHideNoMarker,
  fHideNoGroup,
  fHideNoTwoPoly,
  fHideNoTwoObj,
  fHideNoTwoArrow,
  fHideArrow,
  fHideNoPolyOrSymbol,
  fHideNoPlaid,
  fHideNoNotch,
  fSelNoXarcCorner,
  fSelNoDot,
  fHideNoDigitizer,
};
// 23 options, kept in 4 bytes; selection tools copy the whole word as their filter.
using FuncOptions = EnumSet<EFuncOptions, 23>;

// The icon pages of the system object; a tool button lists the pages it is on.
// Page 0 shows while a command runs, 7 in drawing mode, 8 in marker mode.
enum EIconList : int {
  fRunIcon,
  fSelectObjectIcon,
  fSelectPointIcon,
  fResizeIcon,
  fZoomIcon,
  fMarkerMoveIcon,
  fLastMarkerMoveIcon,
  fMainIcon,
  fArrangeMarkerIcon,
};
using IconListSet = EnumSet<EIconList, 9>;
inline constexpr int kIconPageCount = 9;

// The state of a running command. 0 is never a step: a step list entry that was not
// written holds it, and the step machine treats it as an error.
enum CommandState : int {
  csNone = 0,
  csError = 1,
  csSelectionOne = 2,
  csStart = 3,
  csMovingOne = 4,
  csInputOne = 5,
  csMovingTwo = 6,
  csInputTwo = 7,
  csMovingThree = 8,
  csInputThree = 9,
  csMovingFour = 10,
  csInputFour = 11,
  csDone = 12,
  csSelectionTwo = 13,
  csSelectionThree = 14,
};
