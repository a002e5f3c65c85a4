// What a GoogleTest program of ours reads first: the code's headers and the
// test framework, compiled once (cmake/KestroUnits.cmake).
#pragma once

#include "KestroCode.h"

#include <gtest/gtest.h>
