# The balance report's plots, from the tables report.sh writes.
#   gnuplot -e "data='DIR'; out='DIR'" plots.gp
set terminal pngcairo size 640,420 font ",10" noenhanced
set key top left
set grid
set xrange [1:30]
set xlabel "day"
strategies = "careful greedy random"
colour(i) = word("#2060c0 #c03020 #40a040", i)

do for [w in "money karma level"] {
  set output out . "/" . w . ".png"
  if (w eq "money") { set logscale y; set ylabel "money (log scale)"; set title "Money by day: median and 10-90 % of runs" }
  if (w eq "karma") { unset logscale y; set ylabel "karma"; set yrange [0:100]; set title "Karma by day: median and 10-90 % of runs" }
  if (w eq "level") { unset logscale y; set ylabel "level"; set yrange [0:16]; set title "Level by day: median and 10-90 % of runs" }
  plot for [i=1:3] data . "/" . w . "-" . word(strategies, i) . ".dat" using 1:2:6 with filledcurves \
         fillcolor rgb colour(i) fs transparent solid 0.15 noborder notitle, \
       for [i=1:3] data . "/" . w . "-" . word(strategies, i) . ".dat" using 1:4 with lines \
         lw 2 lc rgb colour(i) title word(strategies, i)
  unset yrange
}

set terminal pngcairo size 820,420 font ",10" noenhanced
set output out . "/endings.png"
unset logscale y
set xrange [*:*]
unset xlabel
set ylabel "share of runs (%)"
set yrange [0:100]
set title "Endings by strategy"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set xtics nomirror
set key top right
plot data . "/endings_share.dat" using 2:xtic(1) lc rgb colour(1) title columnhead(2), \
     "" using 3 lc rgb colour(2) title columnhead(3), \
     "" using 4 lc rgb colour(3) title columnhead(4)
