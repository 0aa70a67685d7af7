#pragma once

#include "platform/DbError.h"

#include <QTest>

// Fails unless the expression throws a DbError of that number.
#define VERIFY_DB_ERROR(expression, expectedNumber)                                                                \
    do {                                                                                                           \
        try {                                                                                                      \
            expression;                                                                                            \
            QFAIL("no DbError from " #expression);                                                                 \
        } catch (const DbError &error) {                                                                           \
            QCOMPARE(error.number(), expectedNumber);                                                              \
        }                                                                                                          \
    } while (false)
