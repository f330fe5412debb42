#!/usr/bin/env python3
"""Worked out from the memory map, the parameter rules, the degree-7 linearisation polynomial
(here through points on a straight line, so c0 = 4 and c1 = 0.16 exactly, the rest 0) and the
bisection of the sensor-curve inversion, independently of the program: the image of a model 2
with a 4..20 mA input, customised sensor linearisation (LinType 3, points 12.5 .. 87.5 %),
4-20 mA output with MaxLimit 20.5 mA, tag "TT-101", under the fixed calibration set of
gen1_fixture.h: D 52..159, D 176..207 and the points D 208..243. Negative floats whose mantissa
is not exact in 15 bits print ".." (their last bit belongs to the float codec)."""
import math
import sys


from golden_common import (CalTermTemp, Cnt100R, Cnt200R, Cnt1000R, Cnt50mV, CntA5, CntCjc, Dac4mA,
                           Dac20mA, f32, img, make_temp_of, put_float, put_long, rnd)


model = 2
rotary = model in (0, 10)

InpMin, InpMax = f32(4.0), f32(20.0)
COEF = [f32(4.0), f32(0.16), 0, 0, 0, 0, 0, 0]


def pt100(t):
    """Signal in mA: T itself at the range ends, else 1000 x p(x) summed term by term in single
    precision, x = percent of the span, divided by 1000."""
    if t == InpMin or t == InpMax:
        return f32(f32(t * 1000) / 1000)
    x = f32((t - InpMin) / (InpMax - InpMin) * 100)
    acc = 0.0
    for k, c in enumerate(COEF):
        acc = f32(acc + (1.0 if k == 0 else float(x) ** k) * c)
    return f32(f32(acc * 1000) / 1000)


s, S = pt100(InpMin), pt100(InpMax)
tol = f32((S - s) * 1e-5)


temp_of = make_temp_of(pt100, InpMin, InpMax, tol)


RangeConst = 460 if rotary else 700
ZeroOffset = rnd(s * Cnt1000R / f32(40))           # current input, InpMax above 14 mA: Cnt40mA, 40
Gain = f32(60000 / (S / f32(40) * Cnt1000R - ZeroOffset))
ZeroDac, OutScale = Dac4mA, f32((Dac20mA - Dac4mA) / 60000)
span = f32(S - s)
offsets = [10, 19, 29, 38, 29, 19, 10]
bp = []
for i in range(1, 8):
    p = f32(s + i * span / 8)
    T = temp_of(p)
    bp.append(rnd((T - InpMin) / (InpMax - InpMin) * 60000) + offsets[i - 1])
codes = [0x54, 0x14, 0x14, 0x14, 0x14, 0x14]   # S above 14 mA; both ends: above 14 mA
Flags1, Flags2 = 0x10, 0x32      # custom linearisation; current input, current output, not above 2000 ohm
BreakDac = rnd(math.floor(Dac4mA + (Dac20mA - Dac4mA) * (f32(20.5) - 4) / 16) / 256)   # the MaxLimit
LowIsoDac = 0
q = f32((Cnt100R / 100) / (Cnt50mV / 50))
d = f32(Cnt1000R / (q * 1000))
k = f32(-2.42) if CalTermTemp < 25 else f32(-2.45)
c25 = rnd(CntCjc - (CalTermTemp - 25) * k * d)
c50 = rnd(c25 + f32(-2.45) * 25 * d)
qc = f32(25 / (c50 - c25))

img[52], img[53], img[54] = 1, 0, 0
put_long(55, RangeConst)
put_long(57, RangeConst)
put_long(59, RangeConst)
put_float(61, OutScale)
put_long(64, ZeroDac)
put_long(67, 5)
put_float(68, InpMin)
if rotary:
    put_float(71, InpMax)
else:
    put_long(71, codes[5])
put_long(74, BreakDac)
put_long(75, LowIsoDac)
for n in range(6):
    put_long(76 + n, codes[n])
put_long(82, Flags1)
put_long(83, Flags2)
put_float(84, Gain)
put_long(87, ZeroOffset)
for n in range(7):
    put_long(90 + 2 * n, bp[n])
for n in range(3):
    put_float(104 + 3 * n, -1.0)
for n in range(3):
    put_long(113 + 3 * n, 100000)
put_long(122, c25)
put_long(125, c50)
tag = b'TT-101'.ljust(15, b' ')
if rotary:
    for i, c in enumerate(tag):
        put_long(128 + i, c)
    last = 143
else:
    put_float(128, f32(20 / 1000000 * qc))   # types 4..17: k1 = 20, k2 = 50
    put_float(131, f32(qc * 50 / 1000000))
    put_float(134, f32(1 / CntA5))
    put_float(137, InpMax)
    for a in (140, 141, 142, 143):
        img[a] = 0
    for i, c in enumerate(tag):
        put_long(144 + i, c)
    last = 159
img[176] = 31
put_float(177, 0.0)
put_float(180, 0.0)
put_long(183, 0)
put_float(184, 0.0)
put_float(187, f32(100.0))
put_float(190, f32(4.0))
put_float(193, f32(20.0))
put_float(196, f32(21.6))
put_float(199, -1.0)
put_float(202, f32(100.0))
img[205] = img[206] = img[207] = 0
for k in range(7):
    put_float(208 + 3 * k, f32(12.5 * (k + 1)))
for k in range(4):
    put_float(229 + 3 * k, 0.0)
img[241] = img[242] = img[243] = 0
print(' '.join('..' if img[a] is None else '%02X' % img[a] for a in range(52, last + 1)))
print(' '.join('%02X' % img[a] for a in range(176, 208)))
print(' '.join('%02X' % img[a] for a in range(208, 244)))
print('# breakpoints', bp, 'signals', s, S)
