#pragma once
#include <gtest/gtest.h>
#include <gmock/gmock.h>
