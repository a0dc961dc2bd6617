#!/usr/bin/env python3
"""Independent model of the analysis for the worked example (one sample, two
replicas, three dilutions, completely randomised, dilution factor 2), written
straight from the formulas in Python doubles with explicit 32-bit roundings.
It prints the bit patterns that tst_workedexample.cpp expects for the 32-bit
record values, and the doubles with 17 digits."""
import math
import struct


def f32(v):
    return struct.unpack('<f', struct.pack('<f', v))[0]


def bits(v):
    return struct.unpack('<I', struct.pack('<f', v))[0]


def run32(values):
    acc = 0.0
    for v in values:
        acc = f32(acc + v)
    return acc


h, n, d = 2, 2, 3
y = {  # y[s][r][j]
    0: {1: [12, 18, 25], 2: [13, 19, 24]},
    1: {1: [14, 21, 27], 2: [15, 20, 28]},
}
dm = {s: [f32(run32([y[s][r][j] for r in (1, 2)]) / n) for j in range(3)] for s in (0, 1)}
pm = {s: f32(run32(dm[s]) / d) for s in (0, 1)}
pdiff = f32(f32(run32(dm[1]) - run32(dm[0])) / d)
lc = {}
for s in (0, 1):
    S = 0.0
    for j in range(1, d + 1):
        S += j * dm[s][j - 1]
    T = ((0.5 * (d + 1)) * pm[s]) * d
    lc[s] = f32(S - T)
L = run32([lc[0], lc[1]])
cube = math.pow(d, 3) - d
ssreg = ((((L * L) / h) * 12) * n) / cube
G = run32([y[s][r][j] for s in (0, 1) for r in (1, 2) for j in range(3)])
corr = ((G * G / h) / n) / d
sstot = sum(float(y[s][r][j]) ** 2 for s in (0, 1) for r in (1, 2) for j in range(3)) - corr
P = sum((d * pm[s]) ** 2 for s in (0, 1))
ssprep = f32(((P * n) / d) - corr)
T = sum((n * dm[s][j]) ** 2 for s in (0, 1) for j in range(3))
sstreat = (T / n) - corr
resdf = h * d * (n - 1)
resvar = ((sstot - sstreat) - 0.0) / resdf
b = float(resdf)
t = 1.959964
for c, m in ((2.37228, 1), (2.82202, 2), (2.56449, 3), (1.51956, 4), (1.02579, 5), (0.4421, 7)):
    t = t + c / math.pow(b, m)
tq = f32(t)
U = lc[0] * lc[0] + lc[1] * lc[1]
ssnonpar = (((U * 12) * n) / cube) - ssreg
sslin = ((sstreat - ssprep) - ssreg) - ssnonpar
logstep = math.log(2.0)
a = f32(L * 12)
slope = f32(((((a * n) / cube) / logstep) / n) / h)
logpot = f32((pm[1] - pm[0]) / slope)
cf = ssreg / (ssreg - (tq * tq) * resvar)
q = f32(pdiff / logpot)
var = ((ssreg / (q * q)) / d) / n
hw = f32(math.sqrt((var * 2 + logpot * logpot * cf) * abs(cf - 1)))

for name, v in (('PrepMean1', pm[1]), ('LinContr1', lc[1]), ('PrepDiff1', pdiff), ('SSPrep', ssprep),
                ('TQuant', tq), ('Slope', slope), ('LogPot1', logpot), ('HalfWidth1', hw)):
    print(f'{name:10} 0x{bits(v):08x} {v!r}')
for name, v in (('CorrTerm', corr), ('SSTot', sstot), ('SSTreat', sstreat), ('SSReg', ssreg),
                ('SSNonPar', ssnonpar), ('SSLin', sslin), ('ResVar', resvar), ('CFactor', cf),
                ('VarTerm1', var)):
    print(f'{name:10} {v!r}')
