/*
 * Declares High(), which Low() and TestLow() both call.
 */
#pragma once
int High();
