// Sine, cosine, arc tangent and hypotenuse for everything that moves the world. They use
// only + - * / and square roots, which IEEE arithmetic rounds the same on every x86-64
// machine; the C library's versions may pick other code paths on other processors or in
// other versions and differ in the last bit, which would split a networked game.
#pragma once

double trig_sin(double x);
double trig_cos(double x);
double trig_atan2(double y, double x);
double trig_hypot(double x, double y);
