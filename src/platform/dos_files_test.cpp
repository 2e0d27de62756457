/*
 * Checks that WriteWholeFile refuses with EINVAL any name that is empty, a dot entry, or has a
 * directory part.
 */
#include "platform/dos_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

namespace omni {
namespace {

TEST(WriteWholeFileTest, RefusesNamesOutsideTheCurrentDirectory) {
  for (std::string_view name : {"", ".", "..", "../OMNI.APP", "/tmp/OMNI.APP", "sub/OMNI.APP"}) {
    const auto error = WriteWholeFile(name, "x");
    ASSERT_TRUE(error.has_value()) << name;
    EXPECT_EQ(error->code, EINVAL) << name;
  }
}

}  // namespace
}  // namespace omni
