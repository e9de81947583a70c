"""The MAC percentile of one freshwater data file with pandas and numpy, for comparison with
kelpwise-grade: read the CSV, select the five latest sampling seasons, numpy's Hazen
percentile. Usage: python3 grade_pandas.py FILE"""
import sys

import numpy as np
import pandas as pd

data = pd.read_csv(sys.argv[1], skiprows=1, dtype={"count": str, "method": str, "depth": str})
season = data["year"] + (data["month"] >= 11)
latest = season.max()
window = data[season >= latest - 4]
counts = window["count"].str.lstrip("<>").astype(np.int64)
counts = counts * np.where(window["depth"].str.upper() == "D", 2, 1)
print(len(counts), np.percentile(counts.to_numpy(dtype=float), 95, method="hazen"))
