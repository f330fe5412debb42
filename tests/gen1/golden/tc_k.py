#!/usr/bin/env python3
"""Worked out from the memory map, the parameter rules, the type K reference function (NIST
ITS-90, shared/data coefficients) and the bisection of the sensor-curve inversion, independently
of the program: the image of a model 1 with a type K thermocouple 0..1000 degC, compensation with
isolation monitoring (IsoResLimit 150 kOhm), upscale break 21.6 mA, low-isolation output 3.6 mA,
4-20 mA, tag "TT-101", under the fixed calibration set of gen1_fixture.h. Negative floats whose
mantissa is not exact in 15 bits print ".." (their last bit belongs to the float codec)."""
import math
import sys


from golden_common import (CalTermTemp, Cnt100R, Cnt200R, Cnt1000R, Cnt50mV, CntA5, CntCjc, Dac4mA,
                           Dac20mA, f32, img, make_temp_of, put_float, put_long, rnd)


model = 1
rotary = model in (0, 10)

InpMin, InpMax = f32(0.0), f32(1000.0)
LOW = [0.0, 0.394501280250E-01, 0.236223735980E-04, -0.328589067840E-06, -0.499048287770E-08,
       -0.675090591730E-10, -0.574103274280E-12, -0.310888728940E-14, -0.104516093650E-16,
       -0.198892668780E-19, -0.163226974860E-22]
HIGH = [-0.176004136860E-01, 0.389212049750E-01, 0.185587700320E-04, -0.994575928740E-07,
        0.318409457190E-09, -0.560728448890E-12, 0.560750590590E-15, -0.320207200030E-18,
        0.971511471520E-22, -0.121047212750E-25]


def pt100(t):
    """Type K signal in mV: the EMF in microvolts as a single, divided by 1000 as a single."""
    t = f32(t)
    coef = LOW if t <= 0 else HIGH
    e = sum(c * 1000 * t ** n for n, c in enumerate(coef))
    if t > 0:
        e += 0.118597600000E+00 * 1000 * math.exp(-0.118343200000E-03 * (t - 0.126968600000E+03) ** 2)
    return f32(f32(e) / 1000)


s, S = pt100(InpMin), pt100(InpMax)
tol = f32((S - s) * 1e-5)


temp_of = make_temp_of(pt100, InpMin, InpMax, tol)


RangeConst = 700
RangeConst2 = rnd(485 + 70 * (150 - 100) / 100)     # thermocouple, other models, a above 100
ZeroOffset = rnd(s * Cnt50mV / f32(50))             # thermocouples: Cnt50mV, 50
Gain = f32(60000 / (S / f32(50) * Cnt50mV - ZeroOffset))
ZeroDac, OutScale = Dac4mA, f32((Dac20mA - Dac4mA) / 60000)
span = f32(S - s)
offsets = [10, 19, 29, 38, 29, 19, 10]
bp = []
for i in range(1, 8):
    p = f32(s + i * span / 8)
    T = temp_of(p)
    bp.append(rnd((T - InpMin) / (InpMax - InpMin) * 60000) + offsets[i - 1])
codes = [0x56, 0x16, 0x14, 0x53, 0x40, 0x13]   # break output set, isolation monitored (CJC mode 2)
Flags1 = 0x12   # compensation, temperature-linear
Flags2 = 0x35   # isolation monitoring, low-isolation output set, current output, not above 2000 ohm
BreakDac = rnd(math.floor(Dac4mA + (Dac20mA - Dac4mA) * (f32(21.6) - 4) / 16) / 256)   # 169
LowIsoDac = rnd(math.floor((f32(3.6) - 4) / 16 * (Dac20mA - Dac4mA) + Dac4mA + 128) / 256)
q = f32((Cnt100R / 100) / (Cnt50mV / 50))
d = f32(Cnt1000R / (q * 1000))
k = f32(-2.42) if CalTermTemp < 25 else f32(-2.45)
c25 = rnd(CntCjc - (CalTermTemp - 25) * k * d)
c50 = rnd(c25 + f32(-2.45) * 25 * d)
c75 = rnd(c25 + f32(-2.49) * 50 * d)
c0 = rnd(c25 + f32(-2.42) * -25 * d)
E = [pt100(f32(25.0 * i)) for i in range(4)]
g = 60000 / f32(S - s)
cc = [c0, c25, c50, c75]
slopes, intercepts = [], []
for i in range(3):
    dE, dc = E[i + 1] - E[i], cc[i + 1] - cc[i]
    slopes.append(f32(dE / dc * g))
    intercepts.append(rnd((E[i] - dE * cc[i] / dc) * g))
qc = f32(25 / (c50 - c25))

img[52], img[53], img[54] = 1, 0, 0
put_long(55, RangeConst)
put_long(57, RangeConst2)
put_long(59, RangeConst)
put_float(61, OutScale)
put_long(64, ZeroDac)
put_long(67, 9)  # input type K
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
    put_float(104 + 3 * n, slopes[n])
for n in range(3):
    put_long(113 + 3 * n, intercepts[n])
put_long(122, c25)
put_long(125, c50)
tag = b'TT-101'.ljust(15, b' ')
if rotary:
    for i, c in enumerate(tag):
        put_long(128 + i, c)
    last = 143
else:
    put_float(128, f32(20 / 1000000 * qc))   # thermocouple: k1 = 20, k2 = 50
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
put_long(183, 1)
put_float(184, 0.0)
put_float(187, f32(100.0))
put_float(190, f32(4.0))
put_float(193, f32(20.0))
put_float(196, f32(21.6))
put_float(199, f32(3.6))
put_float(202, f32(150.0))
img[205] = img[206] = img[207] = 0
print(' '.join('..' if img[a] is None else '%02X' % img[a] for a in range(52, last + 1)))
print(' '.join('%02X' % img[a] for a in range(176, 208)))
print('# breakpoints', bp, 'signals', s, S)
