// A spell checker over the system dictionaries with a private settings folder and data folder per test.
#pragma once

#include "platform/spell/spell_checker.h"
#include "support/scoped_config_home.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

namespace qv::test {

class SpellFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_TRUE(m_data.isValid());
    m_checker = std::make_shared<SpellChecker>();
    ASSERT_TRUE(m_checker->open(setup())) << m_checker->error().toStdString();
  }

  SpellSetup setup() const
  {
    SpellSetup s = SpellSetup::fromSystem(QStringLiteral("tester"));
    s.dataFolder = m_data.path();
    return s;
  }

  void setOptions(const SpellOptions& options) { m_checker->setOptions(options); }

  // The flagged words of a paragraph, in order.
  QStringList flagged(const QString& text) const
  {
    QStringList words;
    for (const SpellRange& range : m_checker->checkText(text))
      words << text.mid(range.start, range.length);
    return words;
  }

  ScopedConfigHome m_config;
  QTemporaryDir m_data;
  std::shared_ptr<SpellChecker> m_checker;
};

} // namespace qv::test
