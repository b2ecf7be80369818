#pragma once
// A test that fails on any warning Qt or the code under test logs: nothing the user could see
// on a terminal may come out of what it tries.

#include <gtest/gtest.h>
#include <QStringList>
#include <QtGlobal>

class QuietTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

  private:
    QtMessageHandler previousHandler_ = nullptr;
};
