/*
 * Spends the fixed pause of 30 milliseconds in Qel::delay.
 */
#include "framework/data/RetryDelay.h"

#include "framework/core/Qel.h"

void RetryDelay::wait() { Qel::delay(kMilliseconds); }
