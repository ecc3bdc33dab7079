/*
 * Declares Mid(), which Low() and TestLow() both call.
 */
#pragma once
int Mid();
