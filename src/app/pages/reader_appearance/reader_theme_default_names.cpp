/*
 * Supplies placeholder names for themes from one fixed list of poem titles. The list is built
 * once, on first use, and then shared by reference; a random name is a uniform draw of one index
 * into it, returned as a QString of its own. There is no record of names already given out, so two
 * draws are independent and can return the same title, and a caller that needs distinct names has
 * to compare them itself.
 */
#include "pages/reader_appearance/reader_theme_default_names.h"

#include <QRandomGenerator>

// Hands out the one shared list, not a copy, so a caller can keep the reference for as long as the
// program's static objects live. The const return type keeps callers from changing a list that
// random() draws from as well.
const QStringList &ReaderThemeDefaultNames::all()
{
    // A function-local static is built when control first reaches it, and C++ guarantees that this
    // happens once even if several threads arrive together. Building it here rather than at
    // namespace scope means other static objects can call all() during their own start-up.
    // QStringLiteral puts the characters into the binary at compile time, so filling the list
    // copies no text.
    static const QStringList names{
        QStringLiteral("关雎"), QStringLiteral("葛覃"), QStringLiteral("卷耳"), QStringLiteral("樛木"), QStringLiteral("螽斯"), QStringLiteral("桃夭"), QStringLiteral("兔罝"), QStringLiteral("芣苢"), QStringLiteral("汉广"), QStringLiteral("汝坟"),
        QStringLiteral("麟之趾"), QStringLiteral("鹊巢"), QStringLiteral("采蘩"), QStringLiteral("采蘋"), QStringLiteral("甘棠"), QStringLiteral("行露"), QStringLiteral("羔羊"), QStringLiteral("殷其雷"), QStringLiteral("摽有梅"), QStringLiteral("小星"),
        QStringLiteral("江有汜"), QStringLiteral("驺虞"), QStringLiteral("柏舟"), QStringLiteral("绿衣"), QStringLiteral("燕燕"), QStringLiteral("日月"), QStringLiteral("终风"), QStringLiteral("凯风"), QStringLiteral("雄雉"), QStringLiteral("谷风"),
        QStringLiteral("式微"), QStringLiteral("旄丘"), QStringLiteral("简兮"), QStringLiteral("泉水"), QStringLiteral("北门"), QStringLiteral("北风"), QStringLiteral("静女"), QStringLiteral("新台"), QStringLiteral("二子乘舟"), QStringLiteral("柏舟"),
        QStringLiteral("墙有茨"), QStringLiteral("君子偕老"), QStringLiteral("桑中"), QStringLiteral("蝃蝀"), QStringLiteral("相鼠"), QStringLiteral("干旄"), QStringLiteral("载驰"), QStringLiteral("淇奥"), QStringLiteral("考槃"), QStringLiteral("硕人"),
        QStringLiteral("氓"), QStringLiteral("竹竿"), QStringLiteral("芄兰"), QStringLiteral("河广"), QStringLiteral("伯兮"), QStringLiteral("有狐"), QStringLiteral("木瓜"), QStringLiteral("黍离"), QStringLiteral("君子阳阳"), QStringLiteral("兔爰"),
        QStringLiteral("葛藟"), QStringLiteral("采葛"), QStringLiteral("大车"), QStringLiteral("缁衣"), QStringLiteral("清人"), QStringLiteral("羔裘"), QStringLiteral("萚兮"), QStringLiteral("狡童"), QStringLiteral("褰裳"), QStringLiteral("丰"),
        QStringLiteral("东门之墠"), QStringLiteral("风雨"), QStringLiteral("子衿"), QStringLiteral("野有蔓草"), QStringLiteral("溱洧"), QStringLiteral("鸡鸣"), QStringLiteral("东方之日"), QStringLiteral("东方未明"), QStringLiteral("南山"), QStringLiteral("甫田"),
        QStringLiteral("卢令"), QStringLiteral("敝笱"), QStringLiteral("葛屦"), QStringLiteral("陟岵"), QStringLiteral("十亩之间"), QStringLiteral("伐檀"), QStringLiteral("硕鼠"), QStringLiteral("蟋蟀"), QStringLiteral("扬之水"), QStringLiteral("椒聊"),
        QStringLiteral("绸缪"), QStringLiteral("杕杜"), QStringLiteral("鸨羽"), QStringLiteral("有杕之杜"), QStringLiteral("葛生"), QStringLiteral("采苓"), QStringLiteral("车邻"), QStringLiteral("驷驖"), QStringLiteral("小戎"), QStringLiteral("蒹葭"),
        QStringLiteral("终南"), QStringLiteral("黄鸟"), QStringLiteral("晨风"), QStringLiteral("渭阳"), QStringLiteral("权舆"), QStringLiteral("宛丘"), QStringLiteral("东门之枌"), QStringLiteral("衡门"), QStringLiteral("东门之池"), QStringLiteral("东门之杨"),
        QStringLiteral("月出"), QStringLiteral("株林"), QStringLiteral("泽陂"), QStringLiteral("素冠"), QStringLiteral("匪风"), QStringLiteral("蜉蝣"), QStringLiteral("候人"), QStringLiteral("鳲鸠"), QStringLiteral("下泉"), QStringLiteral("七月"),
        QStringLiteral("鸱鸮"), QStringLiteral("东山"), QStringLiteral("破斧"), QStringLiteral("伐柯"), QStringLiteral("九罭"), QStringLiteral("狼跋"), QStringLiteral("鹿鸣"), QStringLiteral("四牡"), QStringLiteral("常棣"), QStringLiteral("伐木"),
        QStringLiteral("天保"), QStringLiteral("鱼丽"), QStringLiteral("南陔"), QStringLiteral("白华"), QStringLiteral("华黍"), QStringLiteral("由庚"), QStringLiteral("崇丘"), QStringLiteral("由仪"), QStringLiteral("蓼萧"), QStringLiteral("湛露"),
        QStringLiteral("彤弓"), QStringLiteral("菁菁者莪"), QStringLiteral("六月"), QStringLiteral("采芑"), QStringLiteral("吉日"), QStringLiteral("鸿雁"), QStringLiteral("庭燎"), QStringLiteral("沔水"), QStringLiteral("鹤鸣"), QStringLiteral("祈父"),
        QStringLiteral("白驹"), QStringLiteral("斯干"), QStringLiteral("无羊"), QStringLiteral("节南山"), QStringLiteral("正月"), QStringLiteral("十月之交"), QStringLiteral("雨无正"), QStringLiteral("小旻"), QStringLiteral("小宛"), QStringLiteral("小弁"),
        QStringLiteral("巧言"), QStringLiteral("巷伯"), QStringLiteral("谷风"), QStringLiteral("蓼莪"), QStringLiteral("大东"), QStringLiteral("四月"), QStringLiteral("北山"), QStringLiteral("小明"), QStringLiteral("鼓钟"), QStringLiteral("楚茨"),
        QStringLiteral("信南山"), QStringLiteral("甫田"), QStringLiteral("大田"), QStringLiteral("瞻彼洛矣"), QStringLiteral("裳裳者华"), QStringLiteral("桑扈"), QStringLiteral("鸳鸯"), QStringLiteral("頍弁"), QStringLiteral("车舝"), QStringLiteral("青蝇"),
        QStringLiteral("宾之初筵"), QStringLiteral("鱼藻"), QStringLiteral("采菽"), QStringLiteral("角弓"), QStringLiteral("菀柳"), QStringLiteral("采绿"), QStringLiteral("黍苗"), QStringLiteral("隰桑"), QStringLiteral("绵蛮"), QStringLiteral("瓠叶"),
        QStringLiteral("渐渐之石"), QStringLiteral("苕之华"), QStringLiteral("文王"), QStringLiteral("大明"), QStringLiteral("绵"), QStringLiteral("棫朴"), QStringLiteral("旱麓"), QStringLiteral("思齐"), QStringLiteral("皇矣"), QStringLiteral("灵台"),
        QStringLiteral("下武"), QStringLiteral("生民"), QStringLiteral("行苇"), QStringLiteral("既醉"), QStringLiteral("凫鹥"), QStringLiteral("公刘"), QStringLiteral("泂酌"), QStringLiteral("卷阿"), QStringLiteral("民劳"), QStringLiteral("板"),
        QStringLiteral("荡"), QStringLiteral("抑"), QStringLiteral("桑柔"), QStringLiteral("云汉"), QStringLiteral("崧高"), QStringLiteral("烝民"), QStringLiteral("韩奕"), QStringLiteral("江汉"), QStringLiteral("常武"), QStringLiteral("瞻卬"),
        QStringLiteral("召旻"), QStringLiteral("清庙"), QStringLiteral("维天之命"), QStringLiteral("维清"), QStringLiteral("烈文"), QStringLiteral("天作"), QStringLiteral("时迈"), QStringLiteral("执竞"), QStringLiteral("思文"), QStringLiteral("臣工"),
        QStringLiteral("噫嘻"), QStringLiteral("振鹭"), QStringLiteral("丰年"), QStringLiteral("有瞽"), QStringLiteral("潜"), QStringLiteral("雝"), QStringLiteral("载见"), QStringLiteral("有客"), QStringLiteral("武"), QStringLiteral("闵予小子"),
        QStringLiteral("访落"), QStringLiteral("敬之"), QStringLiteral("小毖"), QStringLiteral("载芟"), QStringLiteral("良耜"), QStringLiteral("丝衣"), QStringLiteral("酌"), QStringLiteral("桓"), QStringLiteral("赉"), QStringLiteral("般"),
        QStringLiteral("駉"), QStringLiteral("有駜"), QStringLiteral("泮水"), QStringLiteral("閟宫"), QStringLiteral("那"), QStringLiteral("烈祖"), QStringLiteral("玄鸟"), QStringLiteral("长发"), QStringLiteral("殷武"),
    };
    // Order matters to nobody but the index draw in random(), so titles can be added or moved
    // freely. A title listed twice has twice the chance: 柏舟 stands at indexes 22 and 39 and comes
    // up in 2 of 259 draws on average, a title listed once in 1 of 259.
    return names;
}

// Uses Qt's global generator, which seeds itself and may be called from several threads, so no
// set-up is needed before the first call and the sequence differs from run to run.
QString ReaderThemeDefaultNames::random()
{
    const QStringList &names = all();
    // The upper bound of bounded() is exclusive: with 259 names the index runs from 0, 关雎, to 258,
    // 殷武, which keeps at() within range. The list must stay non-empty, as at() has no valid index
    // in an empty one. The cast to quint32 selects the unsigned 32-bit overload, and the result is
    // widened again to the index type of QStringList.
    return names.at(qsizetype(QRandomGenerator::global()->bounded(quint32(names.size()))));
}
