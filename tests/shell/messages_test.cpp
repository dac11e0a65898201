// Texts from the string table and the boxes built on them.
#include <gtest/gtest.h>
#include <cstring>
#include "shell/messages.h"
#include "tests/support/ui_fakes.h"

class Messages : public UiTest {};

TEST_F(Messages, GermanTextsArriveInCodePage1252) {
  char text[100];
  ASSERT_NE(nullptr, StringLoad(912, text));
  // "außerhalb zulässiger": ß is 0xDF and ä is 0xE4 in code page 1252.
  EXPECT_STREQ("Wert liegt au\xDF" "erhalb zul\xE4ssiger Grenzen: ", text);
  StringLoad(932, text);
  EXPECT_STREQ("Nicht gen\xFCgend Speicher f\xFCr Textpuffer", text);
  StringLoad(945, text);
  EXPECT_STREQ("Fehler bei \"memory locking\"", text);
  StringLoad(903, text);
  EXPECT_STREQ("Liste voll!\nZuerst Symbole l\xF6schen!", text);
}

TEST_F(Messages, MissingStringIsEmptyAndRemembered) {
  ErrorFlags = 0;
  HelpContext = 5;
  char text[100] = "old";
  EXPECT_EQ(nullptr, StringLoad(4711, text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(ErrorString, ErrorFlags);
  EXPECT_EQ(5, HelpContext);
  ErrorFlags = 0;
}

TEST_F(Messages, ErrorBoxBeepsAndUsesTheTitle) {
  MsgBoxId(nullptr, TitleStringId, 933);
  EXPECT_EQ(1, UiFake.MessageBeeps);
  ASSERT_EQ(1u, UiFake.Boxes.size());
  EXPECT_EQ("Qorvanta_3", UiFake.Boxes[0].Caption);
  EXPECT_EQ((UINT)(MB_OK | MB_ICONEXCLAMATION), UiFake.Boxes[0].Style);
  EXPECT_EQ("Nicht gen\xFCgend Speicher f\xFCr Grafikpuffer", UiFake.Boxes[0].Text);
}

TEST_F(Messages, QuestionReturnsThePressedButton) {
  UiFake.Answers = {IDYES, IDNO};
  EXPECT_EQ(IDYES, AskId(nullptr, TitleStringId, 922, MB_YESNO));
  EXPECT_EQ(IDNO, AskText(nullptr, TitleStringId, "Frage?", MB_YESNO));
  ASSERT_EQ(2u, UiFake.Boxes.size());
  EXPECT_EQ((UINT)(MB_YESNO | MB_ICONQUESTION), UiFake.Boxes[0].Style);
  EXPECT_EQ("Frage?", UiFake.Boxes[1].Text);
}
