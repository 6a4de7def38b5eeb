// The pictures and characters the code names itself are known, once each, with
// the place that declares them: the content check reads them from here.
#include "platform/code_assets.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The three declarations must stay on the lines directly below, in this order and with nothing
// between them: the test expects kFaces at this number, kAgain at one more and kMarks at two more.
const int kFirstLine = __LINE__ + 1;
const CodePictures kFaces("Face/", {"TestOne", "TestTwo"});
const CodePictures kAgain("Face/", {"TestTwo", "TestThree"});
const CodeCharacters kMarks("★☆");

// Gives the first entry with that full name, or null, so it cannot tell whether a picture is
// listed twice.
const CodePictures::Declared* Find(const std::string& picture) {
  const auto& all = CodePictures::All();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const CodePictures::Declared& d) { return d.picture == picture; });
  return it == all.end() ? nullptr : &*it;
}

TEST(CodeAssets, EachPictureIsKnownOnceWithWhereItWasFirstDeclared) {
  // An index counts within the object's own list and yields prefix plus name, even where an
  // earlier declaration shares a picture.
  EXPECT_EQ(kFaces[0], "Face/TestOne");
  EXPECT_EQ(kAgain[1], "Face/TestThree");
  const std::string here = "platform/code_assets_test.cpp:";
  ASSERT_NE(Find("Face/TestOne"), nullptr);
  EXPECT_EQ(Find("Face/TestOne")->where, here + std::to_string(kFirstLine));
  ASSERT_NE(Find("Face/TestTwo"), nullptr);
  EXPECT_EQ(Find("Face/TestTwo")->where, here + std::to_string(kFirstLine)) << "the first place";
  ASSERT_NE(Find("Face/TestThree"), nullptr);
  EXPECT_EQ(Find("Face/TestThree")->where, here + std::to_string(kFirstLine + 1));
  // TestTwo is declared by both kFaces and kAgain, so a list that kept duplicates would give 2
  // here.
  EXPECT_EQ(
      std::count_if(CodePictures::All().begin(), CodePictures::All().end(),
                    [](const CodePictures::Declared& d) { return d.picture == "Face/TestTwo"; }),
      1);
  const auto& texts = CodeCharacters::All();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const CodeCharacters::Declared& d) {
    return d.text == "★☆" && d.where == here + std::to_string(kFirstLine + 2);
  }));
}

}  // namespace
