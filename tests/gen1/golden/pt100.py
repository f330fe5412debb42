#!/usr/bin/env python3
"""Worked out from the memory map, the parameter rules, the Pt100 curve (IEC 60751, ITS-90) and
the bisection of the sensor-curve inversion, independently of the program: the image of a
Pt100 0..100 degC three-wire, 4-20 mA configuration (tag "TT-101", 50 Hz) under the fixed
calibration set of gen1_fixture.h, for the model given as argument (1: D 52..159, 0: D 52..143),
and the configuration copy D 176..207."""
import math
import sys


from golden_common import (CalTermTemp, Cnt100R, Cnt200R, Cnt1000R, Cnt50mV, CntA5, CntCjc, Dac4mA,
                           Dac20mA, f32, img, make_temp_of, put_float, put_long, rnd)


model = int(sys.argv[1]) if len(sys.argv) > 1 else 1
rotary = model in (0, 10)

InpMin, InpMax = f32(0.0), f32(100.0)


def pt100(t):
    """Signal in ohm: R(t) in milliohm as a single, divided by 1000 as a single."""
    A, B, C = 3.9083e-3, -5.775e-7, -4.183e-12
    r = 100 * (1 + A * t + B * t * t) if t > 0 else 100 * (1 + A * t + B * t * t + C * (t - 100) * t ** 3)
    return f32(f32(r * 1000) / 1000)


s, S = pt100(InpMin), pt100(InpMax)
tol = f32((S - s) * 1e-5)


temp_of = make_temp_of(pt100, InpMin, InpMax, tol)


RangeConst = 460 if rotary else 700
ZeroOffset = rnd(s * Cnt100R / f32(100))            # S up to 176 ohm, three-wire: Cnt100R, 100
Gain = f32(60000 / (S / f32(100) * Cnt100R - ZeroOffset))
ZeroDac, OutScale = Dac4mA, f32((Dac20mA - Dac4mA) / 60000)
span = f32(S - s)
offsets = [10, 19, 29, 38, 29, 19, 10]
bp = []
for i in range(1, 8):
    p = f32(s + i * span / 8)
    T = temp_of(p)
    bp.append(rnd((T - InpMin) / (InpMax - InpMin) * 60000) + offsets[i - 1])
codes = [0x36, 0x16, 0x56, 0x30, 0x50, 0x50]
Flags1, Flags2 = 0x15, 0x30      # resistance, three-wire, temperature-linear; current output, not above 2000 ohm
BreakDac = rnd(math.floor(Dac4mA + (Dac20mA - Dac4mA) * (f32(21.6) - 4) / 16) / 256)   # 169
LowIsoDac = 0
q = f32((Cnt100R / 100) / (Cnt50mV / 50))
d = f32(Cnt1000R / (q * 1000))
k = f32(-2.42) if CalTermTemp < 25 else f32(-2.45)
c25 = rnd(CntCjc - (CalTermTemp - 25) * k * d)
c50 = rnd(c25 + f32(-2.45) * 25 * d)

img[52], img[53], img[54] = 1, 0, 0
put_long(55, RangeConst)
put_long(57, RangeConst)
put_long(59, RangeConst)
put_float(61, OutScale)
put_long(64, ZeroDac)
put_long(67, 0)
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
    put_float(128, 0.0)   # k1 = k2 = 0 for a resistance input
    put_float(131, 0.0)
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
put_long(183, 1)
put_float(184, 0.0)
put_float(187, f32(100.0))
put_float(190, f32(4.0))
put_float(193, f32(20.0))
put_float(196, f32(21.6))
put_float(199, -1.0)
put_float(202, f32(100.0))
img[205] = img[206] = img[207] = 0
print(' '.join('%02X' % img[a] for a in range(52, last + 1)))
print(' '.join('%02X' % img[a] for a in range(176, 208)))
print('# breakpoints', bp, 'signals', s, S)
