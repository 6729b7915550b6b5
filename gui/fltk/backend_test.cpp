// The FLTK backend's primitives on a private X server: the display's facts
// that the class library decides by, and the keys it reports.
#include "gui/backend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "gui/application.h"
#include "gui/font.h"
#include "tests/gui/x_session.h"

namespace qarvel {
namespace {

TEST(FltkBackendTest, Placeholder) { SUCCEED(); }

}  // namespace
}  // namespace qarvel
