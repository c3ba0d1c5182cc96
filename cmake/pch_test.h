#pragma once
#include "pch_default.h"
#include <gtest/gtest.h>
